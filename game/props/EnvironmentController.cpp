/*
 * Keeps one car at a time driving along the street. MoveCar hides the cars in turn, picks one,
 * places it at one end and starts a delayed tween whose completion calls MoveCar again, so the
 * loop feeds itself. PauseCars breaks that loop through carsPaused and books ResumeCars, which
 * widens the choice to four cars and starts the loop afresh.
 */
#include "game/props/EnvironmentController.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Tweens;

void EnvironmentController::Fields(engine::FieldTable<EnvironmentController>& t) {
    t.Field("cars", &EnvironmentController::cars);
    t.State("carMoving", &EnvironmentController::carMoving);
    t.State("TotalCars", &EnvironmentController::TotalCars);
    t.State("carsPaused", &EnvironmentController::carsPaused);
    t.State("direction", &EnvironmentController::direction);
    // PauseCars passes this same name to Invoke, so change both together.
    t.Method("ResumeCars", &EnvironmentController::ResumeCars);
    t.Check("cars", &EnvironmentController::CheckCars);
}

// A fourth car joins after a pause: the street indexes that many.
std::string EnvironmentController::CheckCars() const {
    if (cars.size() < MinCars)
        return "holds " + std::to_string(cars.size()) + " cars, needs " + std::to_string(MinCars);
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (!cars[i]) return "car " + std::to_string(i) + " is empty";
    return {};
}

void EnvironmentController::Start() { MoveCar(); }

// The completion callback holds a raw this, so the tween must not outlive the component.
void EnvironmentController::OnDestroy() { carTween.Kill(); }

void EnvironmentController::MoveCar() {
    if (carsPaused) return;
    // Clamped to the list so that the indices below stay in range: TotalCars 4 with 3 cars gives
    // 3, and a negative total gives 0.
    const auto inTurn = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::max(TotalCars, 0)),
                                                                         cars.size()));
    if (inTurn < TotalCars)
        engine::Debug::LogWarning("[EnvironmentController] " + std::to_string(cars.size()) + " cars for " +
                                  std::to_string(TotalCars) + " in turn");
    for (std::int32_t i = 0; i < inTurn; ++i)
        if (cars[static_cast<std::size_t>(i)]) cars[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    carTween.Kill();
    if (inTurn == 0) return;
    engine::Transform* car = cars[static_cast<std::size_t>(engine::Random::Range(0, inTurn))].get();
    carMoving = car;
    // An empty entry ends the loop here, as no tween is started to call MoveCar again.
    if (!car) return;
    car->gameObject()->SetActive(true);
    direction = engine::Random::Range(0, 2);
    float toX = 0;
    if (direction == 1) {
        car->SetPosition(leftPosition);
        car->SetEulerAngles({0, 0, 0});
        toX = rightPosition.x;
    } else {
        car->SetPosition(rightPosition);
        car->SetEulerAngles({0, 180, 0});
        toX = leftPosition.x;
    }
    // The wait of 2 to 6 s comes before the 10 s drive, so a turn lasts 12 to 16 s.
    carTween = Tweens::DOLocalMoveX(car, toX, DriveSeconds)
                   .SetEase(Ease::InOutQuad)
                   .SetDelay(engine::Random::Range(2.0f, 6.0f))
                   .OnComplete([this] { MoveCar(); });
}

// A car not stopped here finishes its drive, and the MoveCar call at its end returns at once
// because of carsPaused.
void EnvironmentController::PauseCars() {
    carsPaused = true;
    // A car still waiting off the left end stays there while paused.
    if (carMoving && direction == 1 && carMoving->position().x < -7) carTween.Kill();
    Invoke("ResumeCars", PauseSeconds);
}

void EnvironmentController::ResumeCars() {
    carsPaused = false;
    // A turn can last 16 s, longer than the 15.5 s pause, so the old tween may still be running;
    // MoveCar then hides its car and picks anew.
    carTween.Kill();
    TotalCars = 4;
    MoveCar();
}
