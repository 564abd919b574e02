#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/Interactable.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Interactable;

/// The capsule machine: each tap throws out the next ball and makes the one
/// thrown before vanish in a puff.
class Gachapon : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Gachapon>& t);

    engine::Ref<engine::GameObject> TouchDetector;
    engine::Ref<engine::Transform> GachaponView;
    engine::Ref<engine::Transform> GachaponBallsGroup; ///< its children are the balls

    bool IsBusy() const { return isBusy; }
    ::Interactable* ReleasedBall() const { return releasedBall.get(); }

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override { OnTap(eventData); }
    void OnTap(engine::PointerEventData& eventData);

private:
    std::string CheckBalls() const;
    ::Interactable* Ball(int index) const;
    int BallCount() const { return static_cast<int>(balls.size()); }
    /// The ball thrown before goes: out of a hand, a head or a box first, so
    /// nothing is left holding a ball that is no longer there.
    void Vanish(::Interactable* ball);

    engine::Vector3 ballForce{100, 100, -100};
    bool isBusy = false;
    int ballNumber = 0;
    engine::Ref<::Interactable> releasedBall;
    /// The group's balls in their order at the start: a ball carried off or
    /// worn leaves the group, or comes back to it last, and keeps its turn.
    std::vector<engine::Ref<::Interactable>> balls;
    engine::TweenHandle squash;
};
