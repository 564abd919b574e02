/*
 * Puts a sleeping hat on the penguin and gives it back to the finger later. A drop parents the hat
 * to the penguin's view, freezes its body and switches off its colliders' normal roles; ReleaseHat
 * undoes this and passes the touch on. The hat reference marks the penguin as wearing one, and the
 * releaser object is active only during that time.
 */
#include "game/props/PenguinHatReceiver.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/PenguinHatReleaser.h"

void PenguinHatReceiver::Fields(engine::FieldTable<PenguinHatReceiver>& t) {
    t.Field("PenguinView", &PenguinHatReceiver::PenguinView);
    t.Field("HatWearedOnStart", &PenguinHatReceiver::HatWearedOnStart);
    t.Field("PenguinHatReleaser", &PenguinHatReceiver::PenguinHatReleaser);
    t.State("oldParent", &PenguinHatReceiver::oldParent);
    t.State("hat", &PenguinHatReceiver::hat);
}

void PenguinHatReceiver::Start() {
    if (PenguinHatReleaser) PenguinHatReleaser->gameObject()->SetActive(false);
    // Must follow the hiding above: putting the hat on shows the releaser again, and the other
    // order would leave it hidden under a worn hat.
    if (HatWearedOnStart) OnDragEndedOverThis(HatWearedOnStart.get());
}

bool PenguinHatReceiver::OnDragEndedOverThis(::Interactable* interactable) {
    // A second hat is refused while one is worn, so the saved parent and scale always belong to
    // the current hat.
    if (!interactable || hat || interactable->InteractableType != InteractableType::HAT_SLEEP || !PenguinView)
        return false;
    hat = interactable;
    interactable->SetBusy(true);
    oldParent = interactable->transform()->parent();
    // Saved before the reparenting, which keeps the world pose and may therefore rewrite the local
    // scale.
    oldScale = interactable->transform()->localScale();
    interactable->transform()->SetParent(PenguinView.get(), true);
    if (PenguinHatReleaser) PenguinHatReleaser->gameObject()->SetActive(true);
    engine::Transform* view = interactable->View ? interactable->View->transform() : nullptr;
    interactable->transform()->SetLocalScale({1, 1, 1});
    interactable->transform()->SetLocalPosition({0, 0.396f, 0});
    interactable->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (view) {
        view->SetLocalScale({1, 1, 1});
        view->SetLocalRotation(engine::Quaternion::identity());
    }
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 0});
    }
    if (interactable->BetweenInteractablesCollider)
        interactable->BetweenInteractablesCollider->gameObject()->SetActive(false);
    if (interactable->SurfaceCollider) interactable->SurfaceCollider->SetIsTrigger(true);
    // The worn hat takes no touches of its own until ReleaseHat enables this collider again.
    if (interactable->TouchCollider) interactable->TouchCollider->SetEnabled(false);
    return true;
}

void PenguinHatReceiver::ReleaseHat(engine::PointerEventData& eventData) {
    ::Interactable* cap = hat.get();
    if (!cap) return;
    cap->SetBusy(false);
    cap->transform()->SetParent(oldParent.get(), true);
    // Set after SetParent, so that it replaces the local scale worked out from the size on the
    // penguin.
    cap->transform()->SetLocalScale(oldScale); // not the penguin's size
    if (PenguinHatReleaser) PenguinHatReleaser->gameObject()->SetActive(false);
    cap->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (cap->View) {
        cap->View->transform()->SetLocalRotation(engine::Quaternion::identity());
        cap->View->transform()->SetLocalScale({1, 1, 1});
    }
    if (engine::Rigidbody* body = cap->Rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    }
    if (cap->BetweenInteractablesCollider) cap->BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (cap->SurfaceCollider) cap->SurfaceCollider->SetIsTrigger(false);
    if (cap->TouchCollider) cap->TouchCollider->SetEnabled(true);
    // Cleared before the touch is handed over, so the penguin can already accept a hat again if
    // the new drag ends on it.
    hat = nullptr;
    if (cap->TouchCollider) InteractableDragAndDrop::TransferTouch(eventData, cap->TouchCollider->gameObject());
}
