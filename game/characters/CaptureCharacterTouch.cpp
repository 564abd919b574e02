/*
 * Turns touches on a seat's collider into calls on its CaptureCharacter: a click goes on as a tap,
 * and the start of a drag releases the seated character.
 */
#include "game/characters/CaptureCharacterTouch.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/characters/CaptureCharacter.h"

void CaptureCharacterTouch::Fields(engine::FieldTable<CaptureCharacterTouch>& t) {
    t.Field("CaptureCharacter", &CaptureCharacterTouch::CaptureCharacter);
    t.State("touchCollider", &CaptureCharacterTouch::touchCollider);
}

void CaptureCharacterTouch::Awake() { touchCollider = GetComponent<engine::BoxCollider2D>(); }

void CaptureCharacterTouch::Update() {
    // Upright while the seat swings or turns.
    if (touchCollider && touchCollider->enabled()) transform()->SetRotation(engine::Quaternion::identity());
}

void CaptureCharacterTouch::OnBeginDrag(engine::PointerEventData& eventData) {
    // The event goes along so that the release can hand the same touch to the character, which
    // then follows the finger.
    if (CaptureCharacter && CaptureCharacter->IsSomeoneCaptured()) CaptureCharacter->ReleaseCapturedCharacter(&eventData);
}

void CaptureCharacterTouch::OnPointerClick(engine::PointerEventData&) {
    if (CaptureCharacter) CaptureCharacter->OnTouchDetectorTap();
}
