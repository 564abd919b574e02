#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

class Robot;

/// On the robot's animated view: passes the walk animation's events on.
class RobotAnimator : public engine::Component {
public:
    static void Fields(engine::FieldTable<RobotAnimator>& t);

    engine::Ref<::Robot> Robot;

    void OnWalkAnimationStarted();
    void OnWalkAnimationEnded();
};
