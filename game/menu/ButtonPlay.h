#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

/// The play button's icon: after `delay` seconds it wiggles left and right,
/// and again every `RepeatSeconds` from the start of the last wiggle, while
/// the button is shown.
class ButtonPlay : public engine::Component {
public:
    static void Fields(engine::FieldTable<ButtonPlay>& t);

    static constexpr float RepeatSeconds = 3.0f;
    /// A wiggle's steps, in `timeInterval`s from its start; the last returns to rest.
    static constexpr int StepCount = 8;
    static constexpr int StepStart[StepCount] = {0, 2, 3, 4, 5, 6, 7, 8};

    float delay = 1.0f;                      ///< seconds before the first wiggle
    engine::Vector3 rotateToLeft{0, 0, -10}; ///< local Euler angles, degrees
    engine::Vector3 rotateToRight{0, 0, 10};
    float timeInterval = 0.1f; ///< seconds of each step

    void Start() override;
    /// Starts the loop again, with the first wait.
    void StartAnimatingIcon();

    int wiggleCount() const { return wiggles; }

private:
    engine::Routine WiggleLoop();
    void Wiggle();

    engine::RoutineHandle loop;
    int wiggles = 0; ///< wiggles started since the scene started
};
