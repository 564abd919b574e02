#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// A traveller (a car, a bird) that crosses the menu along one of two
/// paths, picked at random after a random pause, again and again.
class MenuEnviroment : public engine::Component {
public:
    static void Fields(engine::FieldTable<MenuEnviroment>& t);

    std::vector<engine::Vector3> leftPath;  ///< world points of side 0
    std::vector<engine::Vector3> rightPath; ///< world points of side 1
    float maxDelay = 2.0f;   ///< longest pause before a crossing, unscaled seconds
    float timeTravel = 10.0f; ///< seconds of one crossing

    void Start() override;
    void OnDestroy() override;

    /// Hides the traveller and schedules the next crossing.
    void StartAnimation();

    bool isCrossing() const { return movement.IsActive(); }
    bool isWaiting() const { return delayedCall.IsActive(); }
    int side() const { return pickedSide; }

private:
    void Cross(int crossingSide);
    void SetVisible(bool visible);
    std::string CheckPaths() const;

    engine::TweenHandle delayedCall; ///< the pending start of the next crossing
    engine::TweenHandle movement;
    int pickedSide = -1; ///< 0 left, 1 right; -1 before the first pick
    bool visible = true;
};
