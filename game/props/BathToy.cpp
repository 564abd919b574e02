/*
 * Moves a toy between its ordinary parent and the bath water. SetToyInBath parks its physics and
 * eases it into its bath pose, Update then bobs its view, and the first drag calls ReleaseToy to
 * hand it back to physics. isInBath links the three: it is set on entry, cleared on release, and
 * read by Update and OnDrag.
 */
#include "game/props/BathToy.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void BathToy::Fields(engine::FieldTable<BathToy>& t) {
    t.Field("ToyPositionInBath", &BathToy::ToyPositionInBath);
    t.Field("toyRotationInBath", &BathToy::toyRotationInBath);
    t.Field("toyScaleInBath", &BathToy::toyScaleInBath);
    t.State("interactable", &BathToy::interactable);
    t.State("isInBath", &BathToy::isInBath);
    t.State("oldParent", &BathToy::oldParent);
}

void BathToy::Start() {
    interactable = gameObject()->GetComponent<Interactable>();
    // Remembered before any bath, as this is where ReleaseToy puts the toy back.
    oldParent = transform()->parent();
}

void BathToy::OnDestroy() {
    scaleTweener.Kill();
    rotateTweener.Kill();
    moveTweener.Kill();
}

void BathToy::SetToyInBath(engine::Transform* waterView, Bathtub*) {
    Interactable* toy = interactable.get();
    if (!toy || !waterView) return;
    // Busy for the 0.3 seconds of the move; the completion callback at the end clears it.
    toy->SetBusy(true);
    transform()->SetParent(waterView, true);
    if (engine::Rigidbody* body = toy->Rigidbody.get()) {
        // From here tweens place the toy, so physics must not move it as well.
        body->SetIsKinematic(true);
        body->SetVelocity(Vector3::zero());
    }
    // Together with the trigger setting below, keeps the floating toy from pushing against other
    // things; ReleaseToy undoes both.
    if (toy->BetweenInteractablesCollider) toy->BetweenInteractablesCollider->gameObject()->SetActive(false);
    if (toy->SurfaceCollider) toy->SurfaceCollider->SetIsTrigger(true);
    // Tweens left from an earlier bath would fight the new ones over the same scale, rotation and
    // position.
    scaleTweener.Kill();
    rotateTweener.Kill();
    moveTweener.Kill();
    if (toy->View) {
        engine::Transform* view = toy->View->transform();
        scaleTweener = Tweens::DOScale(view, toyScaleInBath, 0.3f).SetEase(Ease::OutQuad);
        rotateTweener = Tweens::DOLocalRotate(view, toyRotationInBath, 0.3f).SetEase(Ease::OutQuad);
    }
    // The callback holds a Ref and tests it, since the interactable may be gone by the time the
    // move ends.
    engine::Ref<Interactable> ref = toy;
    moveTweener = Tweens::DOLocalMove(transform(), ToyPositionInBath, 0.3f)
                      .SetEase(Ease::OutQuad)
                      .OnComplete([ref] { if (ref) ref->SetBusy(false); });
    isInBath = true;
}

void BathToy::Update() {
    if (!isInBath || !interactable || !interactable->View) return;
    const float t = engine::Time::time();
    // Only the view is moved, while the move tween works on the toy's own transform. The height
    // swings between plus and minus BobHeight around zero.
    interactable->View->transform()->SetLocalPosition({0, BobHeight * std::cos(BobSpeed * t), 0});
}

void BathToy::ReleaseToy() {
    Interactable* toy = interactable.get();
    // Keeps the world position, so the toy stays under the finger as it leaves the water.
    transform()->SetParent(oldParent.get(), true);
    isInBath = false;
    if (!toy) return;
    // Takes out the offset that the bobbing left on the view, which would otherwise stay displaced
    // from the toy.
    if (toy->View) toy->View->transform()->SetLocalPosition(Vector3::zero());
    if (engine::Rigidbody* body = toy->Rigidbody.get()) body->SetIsKinematic(false);
    if (toy->BetweenInteractablesCollider) toy->BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (toy->SurfaceCollider) toy->SurfaceCollider->SetIsTrigger(false);
}

void BathToy::OnDrag() {
    // ReleaseToy clears the flag, so later drag calls outside the bath do nothing.
    if (isInBath) ReleaseToy();
}
