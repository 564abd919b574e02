#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Bathtub;
class Interactable;

/// A bath toy: dropped in the tub it floats under the water surface and bobs;
/// a drag takes it out again.
class BathToy : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<BathToy>& t);

    engine::Vector3 ToyPositionInBath{0.3f, 0.6f, -0.1f};
    engine::Vector3 toyRotationInBath{0, 0, 0};     ///< local Euler degrees of the view in the water
    engine::Vector3 toyScaleInBath{0.8f, 0.8f, 0.8f};

    static constexpr float BobHeight = 0.02f;
    static constexpr float BobSpeed = 3.0f;

    bool IsInBath() const { return isInBath; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetToyInBath(engine::Transform* waterView, Bathtub* newBath);
    void ReleaseToy();

    void OnDrag() override;
    void OnDrop() override {}

private:
    engine::Ref<Interactable> interactable;
    bool isInBath = false;
    engine::Ref<engine::Transform> oldParent;
    engine::TweenHandle scaleTweener, rotateTweener, moveTweener;
};
