/*
 * Moves a pillow between two states, lying in the bed and loose in the room. SetPillowInBed takes
 * it out of physics and touch, tweens it to its place and poses the view; ReleasePillowOfBed
 * undoes this and makes it jump away. The two are a pair sharing oldParent, which the first
 * records and the second returns to. The interactable found in Awake is needed by both, and
 * without it they do nothing.
 */
#include "game/props/Pillow.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"

using engine::Tweens;

void Pillow::Fields(engine::FieldTable<Pillow>& t) {
    t.Field("BedSpreadNum", &Pillow::BedSpreadNum);
    t.State("interactable", &Pillow::interactable);
    t.State("oldParent", &Pillow::oldParent);
}

void Pillow::Awake() {
    interactable = GetComponent<::Interactable>();
    oldParent = transform()->parent();
}

void Pillow::SetPillowInBed(engine::Transform* bedView) {
    ::Interactable* i = interactable.get();
    if (!i || !bedView) return;
    i->SetBusy(true); // until it leaves the bed
    // Recorded on entry, before the parent changes, so the pillow goes back to where it last was.
    // Call this once per stay: a second call would record the bed itself.
    oldParent = transform()->parent();
    // The parent comes first because the tween below aims at a position local to the bed.
    transform()->SetParent(bedView, true);
    if (engine::Rigidbody* body = i->Rigidbody.get()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0, 0});
    }
    if (i->BetweenInteractablesCollider) i->BetweenInteractablesCollider->gameObject()->SetActive(false);
    if (i->SurfaceCollider) i->SurfaceCollider->SetIsTrigger(true);
    if (i->TouchCollider) i->TouchCollider->SetEnabled(false);
    Tweens::DOLocalMove(transform(), pillowPositionInBed, 0.2f);
    if (i->View) {
        i->View->transform()->SetLocalScale(pillowScaleInBed);
        i->View->transform()->SetLocalEulerAngles(pillowRotationInBed);
    }
}

// Expects an earlier SetPillowInBed. The view snaps to an even scale and zero angles, then turns
// to its initial rotation in 0.28 s, before the 0.4 s jump ends.
void Pillow::ReleasePillowOfBed() {
    ::Interactable* i = interactable.get();
    if (!i) return;
    transform()->SetParent(oldParent.get(), true);
    if (engine::Rigidbody* body = i->Rigidbody.get()) body->SetUseGravity(false);
    if (i->BetweenInteractablesCollider) i->BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (i->SurfaceCollider) i->SurfaceCollider->SetIsTrigger(false);
    if (i->TouchCollider) i->TouchCollider->SetEnabled(true);
    if (i->View) {
        engine::Transform* view = i->View->transform();
        view->SetLocalScale({1, 1, 1});
        view->SetLocalEulerAngles({0, 0, 0});
        const InteractableDragAndDrop* drag = i->DragAndDrop();
        Tweens::DOLocalRotate(view, drag ? drag->GetViewInitialRotation() : engine::Vector3(), 0.28f);
    }
    // The jump finishes later, when the pillow may be gone, so the callback tests this reference.
    // Until then the body stays kinematic and the pillow busy, and neither physics nor a finger
    // competes with the tween.
    engine::Ref<::Interactable> self(i);
    Tweens::DOLocalJump(transform(), {-2.8f, 2.62f, 3.25f}, 1.0f, 1, 0.4f).OnComplete([self] {
        if (!self) return;
        if (engine::Rigidbody* body = self->Rigidbody.get()) body->SetIsKinematic(false);
        self->SetBusy(false);
    });
}
