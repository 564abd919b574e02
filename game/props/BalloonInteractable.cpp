/*
 * Moves a balloon between two states, held in the dispenser's group or loose in the room, with
 * inCluster telling which. BalloonReceiver drives both changes, through CollectInCluster and
 * ReleaseFromCluster. While loose, the balloon is pushed upward in FixedUpdate until it touches
 * the roof, and Pop then hands it back to the receiver.
 */
#include "game/props/BalloonInteractable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/BalloonReceiver.h"
#include "game/props/PropTouch.h"
#include "game/rooms/RoomController.h"
#include "game/ui/UiSound.h"

void BalloonInteractable::Fields(engine::FieldTable<BalloonInteractable>& t) {
    t.Field("BalloonDispenser", &BalloonInteractable::BalloonDispenser);
    t.State("interactable", &BalloonInteractable::interactable);
    t.State("inCluster", &BalloonInteractable::inCluster);
}

void BalloonInteractable::Awake() { interactable = GetComponent<::Interactable>(); }

engine::Transform* BalloonInteractable::ViewTransform() const {
    return interactable && interactable->View ? interactable->View->transform() : nullptr;
}

void BalloonInteractable::ShowView(bool shown) const {
    if (interactable && interactable->View) interactable->View->SetActive(shown);
}

void BalloonInteractable::FixedUpdate() {
    // Leaves the body alone while something else has charge of it: the dispenser, a busy
    // interactable or, below, a finger.
    if (inCluster || !interactable || interactable->GetBusy()) return;
    engine::Rigidbody* body = interactable->Rigidbody.get();
    const InteractableDragAndDrop* drag = interactable->DragAndDrop();
    if (!body || body->isKinematic() || (drag && drag->IsDragging)) return;
    engine::Vector3 v = body->velocity();
    // Lifts a slow or falling balloon straight to RiseSpeed and damps its sideways drift by 2% a
    // step: (1, -3, 0) becomes (0.98, 1.2, 0). A balloon already rising at that speed or faster is
    // not touched.
    if (v.y < RiseSpeed) body->SetVelocity({v.x * 0.98f, RiseSpeed, v.z * 0.98f});
}

void BalloonInteractable::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->name() == RoofName) Pop();
}

void BalloonInteractable::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->name() == RoofName) Pop();
}

void BalloonInteractable::Pop() {
    // The roof can report through both a collision and a trigger; once the first has put the
    // balloon in the cluster, the second stops here.
    if (inCluster || !BalloonDispenser) return;
    // Heard and seen where it bursts, not only gone.
    game::PlaySceneSfx(&SceneSound::OnSmoke);
    // Has to come before the collecting, which moves this transform into the dispenser and would
    // take the smoke with it.
    props::SmokeBurstAt(transform(), {0, 0});
    ShowView(false);
    if (!BalloonDispenser->CollectInteractableCluster(this)) return;
    // Collecting puts the balloon on top of the list. Making it the first child and rebuilding the
    // list puts it at the bottom instead: with A and B held, C gives A, B, C and then C, A, B, so
    // B stays on top.
    transform()->SetAsFirstSibling();
    BalloonDispenser->SetBalloonsArray();
}

void BalloonInteractable::CollectInCluster(engine::Transform* group, engine::Vector3 position) {
    inCluster = true;
    if (interactable) {
        if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
            body->SetUseGravity(false);
            body->SetVelocity({0, 0, 0});
            // Kinematic while held, so physics does not carry it out of the group.
            body->SetIsKinematic(true);
        }
        if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(false);
    }
    transform()->SetParent(group, false);
    transform()->SetLocalPosition(position);
    // Hidden whatever its place in the stack; the receiver shows the top balloon itself.
    ShowView(false);
}

void BalloonInteractable::ReleaseFromCluster(engine::PointerEventData& eventData) {
    inCluster = false;
    if (!interactable) return;
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        // Gravity stays off in the room as well, since FixedUpdate supplies the climb.
        body->SetUseGravity(false);
        body->SetIsKinematic(false);
    }
    if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(true);
    ShowView(true);
    // Out of the group, or the group would count it as held.
    const RoomController* room = BalloonDispenser ? BalloonDispenser->GetComponentInParent<RoomController>() : nullptr;
    // Prefers the room's view, then the dispenser's own parent, and with neither passes null as
    // the parent.
    engine::Transform* out = room && room->RoomView ? room->RoomView.get()
                             : BalloonDispenser      ? BalloonDispenser->transform()->parent()
                                                     : nullptr;
    // Keeps the world position, so the balloon does not jump as it changes parent.
    transform()->SetParent(out, true);
    // Comes last, when the collider is enabled and the balloon is in its new place, so the finger
    // goes on dragging the balloon and not the dispenser.
    if (interactable->TouchCollider)
        InteractableDragAndDrop::TransferTouch(eventData, interactable->TouchCollider->gameObject());
}
