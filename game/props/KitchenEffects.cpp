/*
 * Forwards to the shared prop bursts, turning the raise into a vertical offset: 50 becomes {0,
 * 50}.
 */
#include "game/props/KitchenEffects.h"

#include "game/props/PropTouch.h"

namespace kitchen {

void SuccessBurstAt(const engine::Transform* where, float raisePixels) { props::SuccessBurstAt(where, {0, raisePixels}); }

void SmokeBurstAt(const engine::Transform* where, float raisePixels) { props::SmokeBurstAt(where, {0, raisePixels}); }

} // namespace kitchen
