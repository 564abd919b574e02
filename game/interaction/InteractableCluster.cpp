/*
 * Moves a member between its holder's group and a finger. Collecting makes it busy, switches its
 * body and colliders off, puts it under the group and tweens it to its place; the busy flag drops
 * when that move completes. Releasing switches the body and colliders on again, parents the member
 * to the room shown now and passes the running touch to its own touch collider. Both directions
 * kill the position and scale tweens first, so a move in progress does not pull on a transform
 * that has a new parent.
 */
#include "game/interaction/InteractableCluster.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/ReceiverCluster.h"
#include "game/rooms/SceneController.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {

/// Where a member lives once out of its holder: the room the play scene
/// shows now, or the scene's top level where there are no rooms.
engine::Transform* CurrentRoom() {
    engine::World* world = engine::World::TryCurrent();
    const SceneController* scene = world ? world->FindObjectOfType<SceneController>() : nullptr;
    RoomController* room = scene ? scene->GetActualRoom() : nullptr;
    return room ? room->transform() : nullptr;
}

} // namespace

void InteractableCluster::Fields(engine::FieldTable<InteractableCluster>& t) {
    using C = InteractableCluster;
    t.Field("ParentCluster", &C::ParentCluster);
    t.Field("SetAsFirstSiblingWhenCollected", &C::SetAsFirstSiblingWhenCollected);
    t.State("IsInCluster", &C::isInCluster);
    t.State("interactable", &C::interactable);
}

void InteractableCluster::Awake() { interactable = GetComponent<Interactable>(); }

void InteractableCluster::AddInteractableToCluster() {
    if (ParentCluster) ParentCluster->CollectInteractableCluster(this, false);
}

// While held the member neither collides nor takes touches; the holder's
// own touch area pulls it out.
void InteractableCluster::SetHeld(bool held) {
    Interactable* root = interactable.get();
    if (root->Rigidbody) {
        // Gravity goes off for a release as well as for a collect: a released member goes straight
        // into a drag, and the end of that drag turns gravity on again.
        root->Rigidbody->SetUseGravity(false);
        if (held) root->Rigidbody->SetVelocity(Vector3::zero());
        root->Rigidbody->SetIsKinematic(held);
    }
    if (root->SurfaceCollider) root->SurfaceCollider->SetEnabled(!held);
    if (root->BetweenInteractablesTrigger) root->BetweenInteractablesTrigger->SetEnabled(!held);
    if (root->TouchCollider) root->TouchCollider->SetEnabled(!held);
}

void InteractableCluster::CollectInCluster(Vector3 position, Vector3 rotation) {
    if (!interactable || !ParentCluster) return;
    Interactable* root = interactable.get();
    isInCluster = true;
    root->SetBusy(true);
    SetHeld(true);
    engine::Transform* self = transform();
    // The parent is set before the tween starts because the target is a local position, measured
    // in the group.
    if (ParentCluster->ClusterGroup) self->SetParent(ParentCluster->ClusterGroup.get(), true);
    self->SetLocalRotation(engine::Quaternion::identity());
    if (SetAsFirstSiblingWhenCollected) self->SetAsFirstSibling();
    positionTweener.Kill();
    scaleTweener.Kill();
    if (root->View) root->View->transform()->SetLocalEulerAngles(rotation);
    // The callback tests a Ref instead of using the raw pointer, since the object may be destroyed
    // before the 0.2 seconds are over.
    engine::Ref<Interactable> held(root);
    positionTweener = Tweens::DOLocalMove(self, position, CollectDuration).SetEase(Ease::InOutQuad).OnComplete([held] {
        if (held) held->SetBusy(false);
    });
    if (root->View)
        scaleTweener = Tweens::DOScale(root->View->transform(), Vector3::one(), CollectDuration).SetEase(Ease::InOutQuad);
}

void InteractableCluster::ReleaseFromCluster(engine::PointerEventData& eventData) {
    if (!interactable) return;
    Interactable* root = interactable.get();
    isInCluster = false;
    // A member pulled out while still flying in would otherwise stay busy,
    // frozen in mid-air, and the finger would get nothing.
    if (positionTweener.IsActive()) root->SetBusy(false);
    // The kill must come after the question above: a killed tween no longer counts as active, and
    // the busy flag would stay set.
    positionTweener.Kill();
    scaleTweener.Kill();
    SetHeld(false);
    transform()->SetParent(CurrentRoom(), true);
    // Last, because the drag it starts refuses a busy object and steers the body by velocity,
    // which a kinematic body does not follow.
    if (root->TouchCollider) InteractableDragAndDrop::TransferTouch(eventData, root->TouchCollider->gameObject());
}
