#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Interactable;
class ReceiverCluster;

/// A member of a bunch (a fruit of a bowl): collected into its holder's
/// group, where it waits untouchable, and pulled out into a finger.
class InteractableCluster : public engine::Component {
public:
    static void Fields(engine::FieldTable<InteractableCluster>& t);

    static constexpr float CollectDuration = 0.2f; ///< seconds of the move into the holder

    engine::Ref<ReceiverCluster> ParentCluster;  ///< the holder it belongs to
    bool SetAsFirstSiblingWhenCollected = true;  ///< collected members are pulled out last

    void Awake() override;

    bool IsInCluster() const { return isInCluster; }
    /// Back into its own holder, as a drop on it would.
    void AddInteractableToCluster();
    /// Parents it into the holder's group and moves it to `position` (local);
    /// `rotation` (Euler degrees) is its View's local rotation there.
    void CollectInCluster(engine::Vector3 position, engine::Vector3 rotation);
    /// Out of the holder into the finger of `eventData`.
    void ReleaseFromCluster(engine::PointerEventData& eventData);

private:
    void SetHeld(bool held);

    bool isInCluster = false;
    engine::Ref<::Interactable> interactable;
    engine::TweenHandle positionTweener, scaleTweener;
};
