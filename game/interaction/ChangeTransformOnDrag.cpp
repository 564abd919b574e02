/*
 * Tweens a view between its held and its released pose. Start fills in a view that was not
 * assigned, and both drag calls go through TweenTo, which stops the tweens in the three handles
 * before it starts new ones. A drag that ends within 0.2 s therefore turns back from the pose
 * reached so far.
 */
#include "game/interaction/ChangeTransformOnDrag.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"

void ChangeTransformOnDrag::Fields(engine::FieldTable<ChangeTransformOnDrag>& t) {
    t.Field("InteractableViewTransform", &ChangeTransformOnDrag::InteractableViewTransform);
    t.Field("ScaleOnStartDrag", &ChangeTransformOnDrag::ScaleOnStartDrag);
    t.Field("RotationOnStartDrag", &ChangeTransformOnDrag::RotationOnStartDrag);
    t.Field("ScaleOnEndDrag", &ChangeTransformOnDrag::ScaleOnEndDrag);
    t.Field("RotationOnEndDrag", &ChangeTransformOnDrag::RotationOnEndDrag);
}

void ChangeTransformOnDrag::Start() {
    if (InteractableViewTransform) return;
    if (auto* interactable = GetComponent<Interactable>(); interactable && interactable->View)
        InteractableViewTransform = interactable->View->transform();
}

void ChangeTransformOnDrag::ChangeTransformOnStartDrag() { TweenTo(ScaleOnStartDrag, RotationOnStartDrag); }

void ChangeTransformOnDrag::ChangeTransformOnEndDrag() { TweenTo(ScaleOnEndDrag, RotationOnEndDrag); }

void ChangeTransformOnDrag::RemoveTweeners() {
    scaleTween.Kill();
    rotateTween.Kill();
    moveTween.Kill();
}

void ChangeTransformOnDrag::TweenTo(const engine::Vector3& scale, const engine::Vector3& rotation) {
    // Without this, the old and the new tween of a short drag would both write the same scale,
    // rotation and position.
    RemoveTweeners();
    engine::Transform* view = InteractableViewTransform.get();
    if (!view) return;
    using engine::Ease;
    using engine::Tweens;
    scaleTween = Tweens::DOScale(view, scale, Seconds).SetEase(Ease::OutQuad);
    rotateTween = Tweens::DOLocalRotate(view, rotation, Seconds, engine::RotateMode::Shortest).SetEase(Ease::OutQuad);
    // Both poses share this target, so the view always heads for its parent's origin.
    moveTween = Tweens::DOLocalMove(view, engine::Vector3::zero(), Seconds).SetEase(Ease::OutQuad);
}
