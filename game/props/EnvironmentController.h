#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// The street behind the yards: one car at a time drives along it, left to
/// right on the near lane or right to left on the far one, after a short
/// wait; then the next car, picked at random, comes.
class EnvironmentController : public engine::Component {
public:
    static void Fields(engine::FieldTable<EnvironmentController>& t);

    static constexpr std::size_t MinCars = 4;  ///< the street's cars once the fourth joins
    static constexpr float DriveSeconds = 10;
    static constexpr float PauseSeconds = 15.5f;

    std::vector<engine::Ref<engine::Transform>> cars;

    engine::Transform* MovingCar() const { return carMoving.get(); }
    std::int32_t Direction() const { return direction; }
    std::int32_t CarsInTurn() const { return TotalCars; }
    bool IsPaused() const { return carsPaused; }
    bool IsDriving() const { return carTween.IsActive(); }

    void Start() override;
    void OnDestroy() override;

    void PauseCars();
    void ResumeCars();

private:
    std::string CheckCars() const;
    void MoveCar();

    engine::Vector3 leftPosition{-19.5f, 0, 11.4f};
    engine::Vector3 rightPosition{100, 0, 15.6f};
    engine::TweenHandle carTween;
    engine::Ref<engine::Transform> carMoving;
    std::int32_t TotalCars = 3;
    bool carsPaused = false;
    std::int32_t direction = 0;
};
