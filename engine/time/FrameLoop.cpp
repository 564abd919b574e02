/*
 * Drives the current world through one frame at a time. Step moves the clock before anything else,
 * then runs the world's calls and hooks, with zero or more fixed ticks between tweens and
 * LateUpdate. StepPhysicsOnly shares the clock and tick code but skips the other phases. A
 * PhaseClock charges the elapsed time to the profile along the way.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::int64_t ToNs(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

/// Adds the time since the last mark to a bucket of the profile; does nothing without one.
class PhaseClock {
public:
    explicit PhaseClock(FrameProfile* p) : profile(p) {
        if (profile) {
            *profile = {};
            last = std::chrono::steady_clock::now();
        }
    }
    // Charges everything since the previous mark to one bucket, so a phase must be marked as it
    // ends or its time lands in the next one.
    void Mark(double FrameProfile::*bucket) {
        if (!profile) return;
        const auto now = std::chrono::steady_clock::now();
        profile->*bucket += std::chrono::duration<double, std::micro>(now - last).count();
        last = now;
    }

private:
    FrameProfile* profile;
    std::chrono::steady_clock::time_point last;
};
} // namespace

void FrameLoop::AdvanceClock(float unscaledSeconds) {
    const float dt = std::max(unscaledSeconds, 0.0f);
    ++Time::frames;
    Time::unscaledDelta = dt;
    Time::unscaledNow += dt;
    // The cap applies after scaling: a 1 s stall at scale 1 moves game time by the default cap of
    // 1/3 s, while unscaled time moves the full second.
    Time::delta = std::min(dt * Time::scale, Time::maxDelta);
    Time::now += Time::delta;
}

template <class Clock>
void FrameLoop::RunFixedSteps(World& world, Clock& clock, bool components) {
    // Whole ticks of the fixed step, counted in nanoseconds so a frame of
    // exactly one step never gets a stray extra or missing tick.
    Time::fixedAccumulatorNs += ToNs(Time::delta);
    const std::int64_t stepNs = ToNs(Time::fixedDelta);
    // The remainder carries over to the next frame. With the default 1/60 s step, a 40 ms delta on
    // an empty accumulator runs two ticks and keeps about 6.7 ms.
    while (Time::fixedAccumulatorNs >= stepNs) {
        Time::fixedAccumulatorNs -= stepNs;
        Time::fixedNow += Time::fixedDelta;
        // While set, Time::deltaTime() returns the fixed step, for the hooks as well as
        // FixedUpdate.
        Time::inFixedStep = true;
        if (components) world.RunFixedUpdate();
        clock.Mark(&FrameProfile::components);
        world.RunHooks(FramePhase::FixedStep);
        clock.Mark(&FrameProfile::physics);
        Time::inFixedStep = false;
    }
}

void FrameLoop::Step(float unscaledSeconds) {
    World& world = World::Current();
    AdvanceClock(unscaledSeconds);

    PhaseClock clock(profile);
    world.RunHooks(FramePhase::Input);
    clock.Mark(&FrameProfile::input);
    world.RunUpdate();
    world.RunHooks(FramePhase::Update);
    world.scheduler().Tick();
    world.RunHooks(FramePhase::Routines);
    clock.Mark(&FrameProfile::components);
    world.RunHooks(FramePhase::Tweens);
    clock.Mark(&FrameProfile::tweens);

    RunFixedSteps(world, clock, true);

    world.RunLateUpdate();
    world.RunHooks(FramePhase::LateUpdate);
    clock.Mark(&FrameProfile::components);
    world.RunHooks(FramePhase::Render);
    clock.Mark(&FrameProfile::render);
    world.FlushDestroyed();
    world.RunHooks(FramePhase::EndOfFrame);
    clock.Mark(&FrameProfile::other);
}

void FrameLoop::StepPhysicsOnly(float unscaledSeconds) {
    World& world = World::Current();
    AdvanceClock(unscaledSeconds);
    PhaseClock clock(profile);
    RunFixedSteps(world, clock, false);
}

void FrameLoop::Run(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void FrameLoop::RunSeconds(float seconds, float frameSeconds) {
    // The microsecond of slack keeps rounding in the summed clock from adding an extra frame.
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end) Step(frameSeconds);
}

} // namespace engine
