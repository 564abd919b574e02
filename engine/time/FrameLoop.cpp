#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::int64_t ToNs(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }
} // namespace

void FrameLoop::Step(float unscaledSeconds) {
    World& world = World::Current();
    float dt = std::max(unscaledSeconds, 0.0f);
    ++Time::frames;
    Time::unscaledDelta = dt;
    Time::unscaledNow += dt;
    Time::delta = std::min(dt * Time::scale, Time::maxDelta);
    Time::now += Time::delta;

    world.RunHooks(FramePhase::Input);
    world.RunUpdate();
    world.RunHooks(FramePhase::Update);
    world.scheduler().Tick();
    world.RunHooks(FramePhase::Routines);
    world.RunHooks(FramePhase::Tweens);

    // Whole ticks of the fixed step, counted in nanoseconds so a frame of
    // exactly one step never gets a stray extra or missing tick.
    Time::fixedAccumulatorNs += ToNs(Time::delta);
    const std::int64_t stepNs = ToNs(Time::fixedDelta);
    while (Time::fixedAccumulatorNs >= stepNs) {
        Time::fixedAccumulatorNs -= stepNs;
        Time::fixedNow += Time::fixedDelta;
        Time::inFixedStep = true;
        world.RunFixedUpdate();
        world.RunHooks(FramePhase::FixedStep);
        Time::inFixedStep = false;
    }

    world.RunLateUpdate();
    world.RunHooks(FramePhase::LateUpdate);
    world.RunHooks(FramePhase::Render);
    world.FlushDestroyed();
    world.RunHooks(FramePhase::EndOfFrame);
}

void FrameLoop::Run(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void FrameLoop::RunSeconds(float seconds, float frameSeconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end) Step(frameSeconds);
}

} // namespace engine
