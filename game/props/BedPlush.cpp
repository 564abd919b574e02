/*
 * Puts a plush into one of two places in a bed and takes it out again when it is dragged.
 * SetPlushInBed switches off physics and reshapes the colliders and view for lying down, then
 * glides the plush into place. ReleasePlush undoes this, and OnDrag calls it before telling the
 * bed which side is free. The side and bed stored on entry must therefore last until that call.
 */
#include "game/props/BedPlush.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/props/Bed.h"

void BedPlush::Fields(engine::FieldTable<BedPlush>& t) {
    t.State("isInBed", &BedPlush::isInBed);
    t.State("side", &BedPlush::side);
    t.State("bed", &BedPlush::bed);
}

void BedPlush::Awake() {
    interactable = GetComponent<::Interactable>();
    // The parent at this moment is the one ReleasePlush puts the plush back under.
    oldParent = transform()->parent();
}

void BedPlush::SetPlushInBed(engine::Transform* bedView, Bed* newBed, const std::string& newSide) {
    ::Interactable* i = interactable.get();
    // Leaves before anything is changed, so a failed call keeps the old side, bed and parent.
    if (!i || !bedView) return;
    side = newSide;
    // Stays busy during the 0.2 second glide; the tween's completion clears it.
    i->SetBusy(true);
    transform()->SetParent(bedView, true);
    bed = newBed;
    if (engine::Rigidbody* body = i->Rigidbody.get()) {
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0, 0});
    }
    if (i->BetweenInteractablesCollider) i->BetweenInteractablesCollider->gameObject()->SetActive(false);
    if (i->SurfaceCollider) i->SurfaceCollider->SetIsTrigger(true);
    if (i->TouchCollider) i->TouchCollider->transform()->SetLocalPosition({0, 0, 0.2f});
    // Only the exact text "Left" picks the left place; every other value lies on the right.
    const bool left = side == "Left";
    if (i->View) {
        i->View->transform()->SetLocalScale(plushScaleInBed);
        i->View->transform()->SetLocalEulerAngles(left ? leftPlushRotationInBed : rightPlushRotationInBed);
    }
    // The callback holds a Ref and tests it, since the interactable may be gone when the glide
    // ends.
    engine::Ref<::Interactable> self(i);
    engine::Tweens::DOLocalMove(transform(), left ? leftPlushPositionInBed : rightPlushPositionInBed, 0.2f)
        .OnComplete([self] {
            if (self) self->SetBusy(false);
        });
    isInBed = true;
}

void BedPlush::ReleasePlush() {
    ::Interactable* i = interactable.get();
    transform()->SetParent(oldParent.get(), true);
    isInBed = false;
    // Parent and flag are restored even without an interactable; only the physics, collider and
    // view steps need one.
    if (!i) return;
    if (engine::Rigidbody* body = i->Rigidbody.get()) body->SetIsKinematic(false);
    if (i->BetweenInteractablesCollider) i->BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (i->SurfaceCollider) i->SurfaceCollider->SetIsTrigger(false);
    if (i->TouchCollider) i->TouchCollider->transform()->SetLocalPosition({0, 0, 0});
    if (i->View) i->View->transform()->SetLocalScale({1, 1, 1});
}

void BedPlush::OnDrag() {
    if (!isInBed) return;
    ReleasePlush();
    // The side is passed on before it is cleared, and isInBed is already false by now, so further
    // drag calls stop at the first check.
    if (Bed* b = bed.get()) b->OnPlushReleased(side);
    side.clear();
}
