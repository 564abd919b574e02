/*
 * Turns the start of a drag on the touch area into a release from the BalloonReceiver, then closes
 * the area for PauseSeconds by switching its collider off.
 */
#include "game/props/BalloonDispenserDragAndDrop.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/props/BalloonReceiver.h"
#include "game/ui/UiSound.h"

void BalloonDispenserDragAndDrop::Fields(engine::FieldTable<BalloonDispenserDragAndDrop>& t) {
    t.Field("BalloonDispenser", &BalloonDispenserDragAndDrop::BalloonDispenser);
    t.State("touchCollider", &BalloonDispenserDragAndDrop::touchCollider);
    t.Method("ShowTouchArea", &BalloonDispenserDragAndDrop::ShowTouchArea);
}

void BalloonDispenserDragAndDrop::Awake() { touchCollider = GetComponent<engine::Collider2D>(); }

void BalloonDispenserDragAndDrop::OnBeginDrag(engine::PointerEventData& eventData) {
    game::PlaySceneSfx(&SceneSound::OnDrag);
    if (touchCollider) touchCollider->SetEnabled(false);
    // The event goes along so that the balloon can take over this same touch.
    if (BalloonDispenser) BalloonDispenser->ReleaseInteractableCluster(eventData);
    // Drops a reopening still pending from an earlier pull, which would otherwise cut the new
    // pause short.
    CancelInvoke("ShowTouchArea");
    Invoke("ShowTouchArea", PauseSeconds);
}

void BalloonDispenserDragAndDrop::ShowTouchArea() {
    if (touchCollider) touchCollider->SetEnabled(true);
}
