#pragma once

namespace engine {

class World;

/// Where one frame's time went, in microseconds, when FrameLoop::profile is set.
/// `components` covers the game's own calls: Update, routines and
/// invocations, FixedUpdate, LateUpdate (input handlers count under `input`).
struct FrameProfile {
    double input = 0, components = 0, tweens = 0, physics = 0, render = 0, other = 0;
    double total() const { return input + components + tweens + physics + render + other; }
};

/// Runs one frame of the current world: input → Update → routines and
/// invocations → tweens → fixed steps (FixedUpdate and physics) → LateUpdate
/// → render → destroys → end of frame.
class FrameLoop {
public:
    /// Advances the clock by `unscaledSeconds` and runs the frame.
    static void Step(float unscaledSeconds);
    /// The same clock and fixed steps as Step, but only the physics step runs
    /// in them: no input, components, tweens, render or destroys (benchmarks
    /// weigh physics alone against the whole frame with it).
    static void StepPhysicsOnly(float unscaledSeconds);
    /// Runs `frames` frames of `frameSeconds` each (1/60 s by default).
    static void Run(int frames, float frameSeconds = 1.0f / 60.0f);
    /// Runs whole frames until at least `seconds` of unscaled time passed.
    static void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    /// Filled by every Step while set (benchmarks); null reads no clock at all.
    static inline FrameProfile* profile = nullptr;

private:
    static void AdvanceClock(float unscaledSeconds);
    template <class Clock>
    static void RunFixedSteps(World& world, Clock& clock, bool components);
};

} // namespace engine
