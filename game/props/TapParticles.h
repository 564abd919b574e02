#pragma once
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/props/EffectsController.h"

namespace game {

/// Tap particles where `prop` shows on the screen, raised by `raisePixels`.
inline void TapParticlesAt(const engine::Transform* prop, float raisePixels) {
    auto* effects = engine::World::Current().FindObjectOfType<EffectsController>();
    engine::Camera* camera = engine::Camera::main();
    if (!effects || !camera || !prop) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(prop->position());
    effects->ShowTapParticles({screen.x, screen.y + raisePixels, 0.0f});
}

} // namespace game
