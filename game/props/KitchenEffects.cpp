#include "game/props/KitchenEffects.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/props/EffectsController.h"

namespace kitchen {
namespace {
template <typename Show>
void BurstAt(const engine::Transform* where, float raisePixels, Show show) {
    engine::Camera* camera = engine::Camera::main();
    auto* effects = engine::World::Current().FindObjectOfType<EffectsController>();
    if (!camera || !effects || !where) return; // a room without effects simply has none
    engine::Vector3 s = camera->WorldToScreenPoint(where->position());
    (effects->*show)({s.x, s.y + raisePixels, 0.0f});
}
} // namespace

void SuccessBurstAt(const engine::Transform* where, float raisePixels) {
    BurstAt(where, raisePixels, &EffectsController::ShowSuccessParticles);
}

void SmokeBurstAt(const engine::Transform* where, float raisePixels) {
    BurstAt(where, raisePixels, &EffectsController::ShowSmokeParticles);
}
} // namespace kitchen
