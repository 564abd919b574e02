#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/Interactable.h"
#include "engine/core/Transform.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Interactable;

/// The wind-up robot: put down, it waits until it has landed, then walks off
/// by itself for a couple of seconds with its whirring sound.
class Robot : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<Robot>& t);

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Transform> PivotView;
    engine::Ref<engine::Transform> RobotView;

    /// Degrees a second the robot's view turns while it walks, one way on
    /// one walk and the other way on the next, so it walks in a curve.
    static constexpr float TurnDegreesPerSecond = 45;
    /// The part of the screen it keeps to, as fractions of its width and
    /// height: it turns round rather than walk off the picture or under the dock.
    static constexpr float SafeLeft = 0.08f, SafeRight = 0.92f, SafeBottom = 0.25f, SafeTop = 0.9f;

    bool IsBusy() const { return isBusy; }
    bool IsWaitingToMove() const { return isWaitingToMove; }
    bool IsMoving() const { return moveRobot; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnDrag() override;
    void OnDrop() override;

    /// The walk animation has started: the robot begins to move.
    void MoveRobot();
    /// The walk animation has ended: the robot can be picked up again.
    void OnWalkAnimationEnded();

private:
    void StartWalking();
    /// Whether a child would still see and reach it there.
    static bool OnSafeScreen(const engine::Vector3& position);
    /// How far from the middle of the picture it would be seen (squared pixels).
    static float FromMiddle(const engine::Vector3& position);
    void StopWalking();

    engine::Ref<::Interactable> interactable;
    bool isWaitingToMove = false, isBusy = false, moveRobot = false;
    float angle = 0;
    int frames = 0;
    int framesGoal = 120;
    float lastPosY = 0;
    int walks = 0; ///< walks so far; each turns the other way
    engine::AudioSource* robotClip = nullptr;
};
