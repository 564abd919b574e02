#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}

/// The bursts the toys show where they are touched or where something pops.
namespace props {
/// The tap burst at a screen point.
void TapBurstAt(engine::Vector2 screen);
/// The tap burst at an object's screen point, moved by `offset` pixels.
void TapBurstAt(const engine::Transform* where, engine::Vector2 offset);
/// The success burst at an object's screen point, moved by `offset` pixels.
void SuccessBurstAt(const engine::Transform* where, engine::Vector2 offset);
/// A puff of smoke at an object's screen point, moved by `offset` pixels.
void SmokeBurstAt(const engine::Transform* where, engine::Vector2 offset);
} // namespace props
