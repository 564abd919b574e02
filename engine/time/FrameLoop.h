#pragma once

namespace engine {

/// Runs one frame of the current world: input → Update → routines and
/// invocations → tweens → fixed steps (FixedUpdate and physics) → LateUpdate
/// → render → destroys → end of frame.
class FrameLoop {
public:
    /// Advances the clock by `unscaledSeconds` and runs the frame.
    static void Step(float unscaledSeconds);
    /// Runs `frames` frames of `frameSeconds` each (1/60 s by default).
    static void Run(int frames, float frameSeconds = 1.0f / 60.0f);
    /// Runs whole frames until at least `seconds` of unscaled time passed.
    static void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
};

} // namespace engine
