#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// Changes the pose of an interactable's view while it is held: one pose
/// when the drag starts, another when it ends, each reached in 0.2 s.
class ChangeTransformOnDrag : public engine::Component {
public:
    static void Fields(engine::FieldTable<ChangeTransformOnDrag>& t);

    static constexpr float Seconds = 0.2f;

    /// None: the View of the Interactable on this object, taken at scene start.
    engine::Ref<engine::Transform> InteractableViewTransform;
    engine::Vector3 ScaleOnStartDrag{1, 1, 1};
    engine::Vector3 RotationOnStartDrag;  ///< Euler degrees
    engine::Vector3 ScaleOnEndDrag{1, 1, 1};
    engine::Vector3 RotationOnEndDrag;    ///< Euler degrees

    void Start() override;

    void ChangeTransformOnStartDrag();
    void ChangeTransformOnEndDrag();
    /// Stops whichever of the three pose tweens still run.
    void RemoveTweeners();

private:
    void TweenTo(const engine::Vector3& scale, const engine::Vector3& rotation);

    engine::TweenHandle scaleTween, rotateTween, moveTween;
};
