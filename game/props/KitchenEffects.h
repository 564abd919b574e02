#pragma once
#include "engine/core/Transform.h"

/// Bursts at a prop's screen point, raised by some pixels: the feedback the
/// kitchen props share.
namespace kitchen {
void SuccessBurstAt(const engine::Transform* where, float raisePixels);
void SmokeBurstAt(const engine::Transform* where, float raisePixels);
} // namespace kitchen
