/*
 * Limits the clock's settings and restores its defaults.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float value) { scale = std::clamp(value, 0.0f, 100.0f); }

// The floor keeps the step above zero nanoseconds, so the frame loop's tick loop can end.
void Time::SetFixedDeltaTime(float seconds) { fixedDelta = std::max(seconds, 0.0001f); }

void Time::Reset() {
    now = unscaledNow = fixedNow = 0;
    delta = unscaledDelta = 0;
    fixedDelta = 1.0f / 60.0f;
    scale = 1;
    maxDelta = 1.0f / 3.0f;
    fixedAccumulatorNs = 0;
    frames = 0;
    inFixedStep = false;
}

} // namespace engine
