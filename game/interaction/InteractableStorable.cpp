/*
 * Puts an object into a container slot and takes it out again, switching its physics and tweening
 * it to the stored pose. SetOwners records the container and an optional door; the drag check
 * reads the door, and the release uses both before clearing them. The object's Interactable is
 * busy from the start of storing until it has arrived.
 */
#include "game/interaction/InteractableStorable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/props/Door.h"

using engine::Tweens;
using engine::Vector3;

void InteractableStorable::Fields(engine::FieldTable<InteractableStorable>& t) {
    using S = InteractableStorable;
    t.Field("PositionOnStored", &S::PositionOnStored);
    t.Field("RotationOnStored", &S::RotationOnStored);
    t.Field("ScaleOnStored", &S::ScaleOnStored);
    t.Field("Size", &S::Size);
    t.State("OrderInReceiver", &S::OrderInReceiver);
    t.State("IsStored", &S::isStored);
    t.State("interactable", &S::interactable);
    t.State("receiverOwner", &S::receiverOwner);
    t.State("doorOwner", &S::doorOwner);
}

::Interactable* InteractableStorable::interactableValue() const { return interactable.get(); }
ReceiverStorable* InteractableStorable::receiverOwnerValue() const { return receiverOwner.get(); }
Door* InteractableStorable::doorOwnerValue() const { return doorOwner.get(); }

void InteractableStorable::Awake() { interactable = GetComponent<::Interactable>(); }

bool InteractableStorable::CanBeDragged() const { return !(isStored && doorOwner && !doorOwner->IsDoorOpen); }

void InteractableStorable::SetOwners(ReceiverStorable* newReceiverOwner, Door* newDoorOwner) {
    receiverOwner = newReceiverOwner;
    doorOwner = newDoorOwner;
}

void InteractableStorable::StoreInPosition(Vector3 storePosition, bool isStoredOnStart) {
    // A container may store this at creation, before this facet's own.
    if (!interactable) interactable = GetComponent<::Interactable>();
    ::Interactable* root = interactable.get();
    isStored = true;
    if (root) root->SetBusy(true);
    if (root && root->Rigidbody) {
        // Without this, gravity or leftover speed would carry the object out of its slot.
        root->Rigidbody->SetIsKinematic(true);
        root->Rigidbody->SetVelocity(Vector3::zero());
    }
    if (root && root->SurfaceCollider) root->SurfaceCollider->SetIsTrigger(true);
    // Tweens still running on the root or the View would fight the ones started below over the
    // same transforms.
    Tweens::Kill(transform());
    engine::Transform* view = root && root->View ? root->View->transform() : nullptr;
    if (view) Tweens::Kill(view);
    // No tween runs on this path, so busy must be cleared here, and the stored offset, rotation
    // and scale are not applied.
    if (isStoredOnStart) {
        if (root) root->SetBusy(false);
        return;
    }
    engine::Ref<::Interactable> held(root);
    // A slot at (1, 2, 0) with PositionOnStored (0, 0.5, 0) ends at (1, 2.5, 0).
    Tweens::DOMove(transform(), storePosition + PositionOnStored, 0.1f).OnComplete([held] {
        if (held) held->SetBusy(false);
    });
    if (view) {
        Tweens::DOScale(view, ScaleOnStored, 0.1f);
        Tweens::DOLocalRotate(view, RotationOnStored, 0.1f);
    }
}

void InteractableStorable::ReleaseFromStoring() {
    ReceiverStorable* container = receiverOwner.get();
    if (container) container->OnReleasedStorable(interactable.get());
    Vector3 position = transform()->position();
    // MoveTowards does not overshoot: a camera nearer than 2 units gives the camera's own
    // position. With the object at z 0 and the camera straight ahead at z -10, z becomes -2, and a
    // ReleasePositionInZ of -1 then makes it -3.
    if (engine::Camera* camera = engine::Camera::main())
        position = Vector3::MoveTowards(position, camera->transform()->position(), 2.0f);
    if (container) position.z += container->ReleasePositionInZ;
    // Out of a drawer it no longer slides with the drawer.
    if (Door* door = doorOwner.get(); door && door->DoorTransform && transform()->IsChildOf(door->DoorTransform.get()))
        transform()->SetParent(door->DoorTransform->parent(), true);
    receiverOwner = nullptr;
    doorOwner = nullptr;
    // A world position worked out beforehand and written after the reparenting, so the result does
    // not depend on which parent the object ends up with. Physics is switched back on only once
    // the object is out of the container.
    transform()->SetPosition(position);
    if (::Interactable* root = interactable.get()) {
        if (root->Rigidbody) root->Rigidbody->SetIsKinematic(false);
        if (root->SurfaceCollider) root->SurfaceCollider->SetIsTrigger(false);
    }
    isStored = false;
}
