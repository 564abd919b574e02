#pragma once
#include <cstdint>

namespace engine {

/// The engine's clock, advanced only by the frame loop.
class Time {
public:
    static float time() { return static_cast<float>(now); }
    static double timeAsDouble() { return now; }
    /// Scaled seconds of this frame; the fixed step while FixedUpdate runs.
    static float deltaTime() { return inFixedStep ? fixedDelta : delta; }
    static float unscaledTime() { return static_cast<float>(unscaledNow); }
    static double unscaledTimeAsDouble() { return unscaledNow; }
    static float unscaledDeltaTime() { return unscaledDelta; }
    static float fixedDeltaTime() { return fixedDelta; }
    static float fixedTime() { return static_cast<float>(fixedNow); }
    static float timeScale() { return scale; }
    /// Clamped to [0, 100].
    static void SetTimeScale(float value);
    static void SetFixedDeltaTime(float seconds);
    static int frameCount() { return frames; }
    /// Longest scaled step one frame may take, so a stall never triggers a
    /// burst of physics ticks.
    static float maximumDeltaTime() { return maxDelta; }

    static void Reset();

private:
    friend class FrameLoop;
    static inline double now = 0, unscaledNow = 0, fixedNow = 0;
    static inline float delta = 0, unscaledDelta = 0, fixedDelta = 1.0f / 60.0f, scale = 1, maxDelta = 1.0f / 3.0f;
    static inline std::int64_t fixedAccumulatorNs = 0;
    static inline int frames = 0;
    static inline bool inFixedStep = false;
};

} // namespace engine
