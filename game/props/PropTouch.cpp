/*
 * Turns a screen point or an object's place into a particle burst on the scene's
 * EffectsController. The functions taking an object share BurstAt and differ in the effect they
 * pass to it. The controller is looked up at each call, so nothing is held across scenes.
 */
#include "game/props/PropTouch.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/props/EffectsController.h"

namespace props {
namespace {
// The effect to show comes in as a pointer to a member function.
template <typename Show>
void BurstAt(const engine::Transform* where, engine::Vector2 offset, Show show) {
    engine::Camera* camera = engine::Camera::main();
    auto* effects = engine::World::Current().FindObjectOfType<EffectsController>();
    if (!camera || !effects || !where) return; // a room without effects simply has none
    // An object seen at (300, 400) with offset (0, 50) bursts at (300, 450); the depth is dropped.
    const engine::Vector3 s = camera->WorldToScreenPoint(where->position());
    (effects->*show)({s.x + offset.x, s.y + offset.y, 0.0f});
}
} // namespace

void TapBurstAt(engine::Vector2 screen) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({screen.x, screen.y, 0.0f});
}

void TapBurstAt(const engine::Transform* where, engine::Vector2 offset) {
    BurstAt(where, offset, &EffectsController::ShowTapParticles);
}

void SuccessBurstAt(const engine::Transform* where, engine::Vector2 offset) {
    BurstAt(where, offset, &EffectsController::ShowSuccessParticles);
}

void SmokeBurstAt(const engine::Transform* where, engine::Vector2 offset) {
    BurstAt(where, offset, &EffectsController::ShowSmokeParticles);
}

} // namespace props
