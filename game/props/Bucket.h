#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/interaction/InteractableWithCharacter.h"

class Interactable;

/// The bucket. Filled at the pool's edge, dropped on a child's head it
/// pours the water over it and is empty again; an empty bucket on a head
/// does nothing.
class Bucket : public InteractableWithCharacter {
public:
    static void Fields(engine::FieldTable<Bucket>& t);

    engine::Ref<engine::GameObject> BucketWaterContent; ///< the water shown inside while full
    engine::Ref<engine::GameObject> WaterSplashEffect;  ///< the splash on a head

    bool IsFullOfWater() const { return isFullOfWater; }
    bool IsPouring() const { return pourTweener.IsActive(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Fills an empty bucket with a dip; nothing when it is already full.
    void Refill();

    void OnDraggingOverCharacter(Character*) override {}
    void OnDraggingExitCharacter(Character*) override {}
    void OnReleasedOnCharacter(Character* character) override;

private:
    void SetWearableOnHand(bool wearable);

    engine::Ref<::Interactable> interactable;
    engine::Vector3 wateringRotation{0, 0, 90};
    engine::Vector3 refillRotation{0, 0, 90};
    bool isFullOfWater = false;
    engine::TweenHandle refillTweener;
    engine::SequenceHandle pourTweener;
};
