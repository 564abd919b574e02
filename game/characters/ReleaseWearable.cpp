/*
 * Takes a worn item off when a drag begins on a body part and passes the finger to the item, with
 * the character's own collider off for a moment and then back on.
 */
#include "game/characters/ReleaseWearable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableWearable.h"

void ReleaseWearable::Fields(engine::FieldTable<ReleaseWearable>& t) {
    t.Field("Character", &ReleaseWearable::Character);
    t.Field("BodyPart", &ReleaseWearable::BodyPart);
    t.State("interactable", &ReleaseWearable::interactable);
    // OnBeginDrag passes this same string to Invoke, so the two must stay equal.
    t.Method("EnableCharacterTouch", &ReleaseWearable::EnableCharacterTouch);
}

void ReleaseWearable::Start() {
    if (Character) interactable = Character->interactableValue();
}

void ReleaseWearable::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!Character) return;
    engine::Ref<InteractableWearable>* slot = Character->Slot(BodyPart);
    InteractableWearable* worn = slot ? slot->get() : nullptr;
    Interactable* item = worn ? worn->GetComponent<Interactable>() : nullptr;
    // The checks come before the first change, so a drag on an empty slot leaves the character's
    // touch area on.
    if (!item || !item->InteractableWearable()) return;
    if (interactable && interactable->TouchCollider) {
        interactable->TouchCollider->SetEnabled(false);
        Invoke("EnableCharacterTouch", CharacterTouchPause);
    }
    worn->ReleaseFromWearing(false);
    // An item without a TouchCollider still comes off, but the finger stays here, where OnDrag
    // does nothing.
    if (item->TouchCollider) InteractableDragAndDrop::TransferTouch(eventData, item->TouchCollider->gameObject());
}

void ReleaseWearable::EnableCharacterTouch() {
    if (interactable && interactable->TouchCollider) interactable->TouchCollider->SetEnabled(true);
}
