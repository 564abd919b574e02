/*
 * Forwards the start and end of the walk animation to the Robot, through the two methods
 * registered by name in Fields. With no Robot set, both events do nothing.
 */
#include "game/props/RobotAnimator.h"

#include "engine/core/FieldCodec.h"
#include "game/props/Robot.h"

void RobotAnimator::Fields(engine::FieldTable<RobotAnimator>& t) {
    t.Field("Robot", &RobotAnimator::Robot);
    t.Method("OnWalkAnimationStarted", &RobotAnimator::OnWalkAnimationStarted);
    t.Method("OnWalkAnimationEnded", &RobotAnimator::OnWalkAnimationEnded);
}

void RobotAnimator::OnWalkAnimationStarted() {
    if (Robot) Robot->MoveRobot();
}

void RobotAnimator::OnWalkAnimationEnded() {
    if (Robot) Robot->OnWalkAnimationEnded();
}
