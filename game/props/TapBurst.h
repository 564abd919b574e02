#pragma once
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "game/props/EffectsController.h"

/// The sparkle that answers a tap on a prop: at the touch, or at a prop's
/// screen point raised by some pixels. A room without effects simply has none.
namespace props {

inline void TapBurstAt(const engine::Vector2& screen) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({screen.x, screen.y, 0.0f});
}

inline void TapBurstAbove(const engine::Transform* where, float raisePixels) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !where) return;
    const engine::Vector3 s = camera->WorldToScreenPoint(where->position());
    TapBurstAt({s.x, s.y + raisePixels});
}

} // namespace props
