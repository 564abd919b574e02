/*
 * Drives coroutines, named invocations, fixed ticks and the seeded random generator, and checks
 * what ran and when. The routine functions report through a log, counter or flag passed by
 * reference, so the test's local must outlive every resumption of the routine. Starting a routine
 * runs it at once up to its first wait; after that the frame loop moves it on, so the coroutine
 * tests step some frames and then read the results.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "tests/engine/TestComponents.h"

using namespace engine;
using testsupport::Recorder;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class TimeRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterTestComponents();
        // The journal is static and outlives a test, so it is emptied before each one.
        Recorder::journal.clear();
        owner = GameObject::Create("Owner")->AddComponent<Recorder>();
    }
    World world;
    Recorder* owner = nullptr;
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.5f};
    log.push_back("after 0.5 s at frame " + std::to_string(Time::frameCount()));
}

TEST_F(TimeRoutines, RunsAtOnceToFirstWaitThenOncePerFrame) {
    std::vector<std::string> log;
    owner->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    FrameLoop::Run(1);
    EXPECT_EQ(log.back(), "frame 1");
    // The half-second wait begins in frame 1 and lasts 30 frames of 1/60 s, so it ends in frame
    // 31. These 29 frames stop at frame 30, one short, and the log still has two entries.
    FrameLoop::Run(29);
    EXPECT_EQ(log.size(), 2u);
    FrameLoop::Run(1);
    EXPECT_EQ(log.back(), "after 0.5 s at frame 31");
    EXPECT_EQ(world.scheduler().Count(owner), 0);
}

// Counts once on being started and once per frame after that. It never ends by itself.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(TimeRoutines, DeactivationAndDisableStopRoutinesAndInvocations) {
    struct Case {
        const char* name;
        void (*stop)(Recorder*);
    };
    const Case cases[] = {
        {"deactivate", [](Recorder* r) { r->gameObject()->SetActive(false); }},
        {"disable", [](Recorder* r) { r->SetEnabled(false); }},
        {"destroy", [](Recorder* r) { Object::DestroyImmediate(r->gameObject()); }},
        {"stop all", [](Recorder* r) { r->StopAllCoroutines(); r->CancelInvoke(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = GameObject::Create(c.name)->AddComponent<Recorder>();
        // The Ref turns false once its object is destroyed, so the destroy case skips the checks
        // below that would read the dead component.
        Ref<Recorder> alive(r);
        int ticks = 0;
        r->StartCoroutine(Forever(ticks));
        r->InvokeRepeating("Ping", 0.1f, 0.1f);
        // Twelve frames are 0.2 s, enough for the first ping at 0.1 s. The second falls right on
        // the edge, so the test asks only for more than zero.
        FrameLoop::Run(12);
        int seen = ticks, pings = r->pings;
        EXPECT_GT(pings, 0);
        c.stop(r);
        FrameLoop::Run(20);
        EXPECT_EQ(ticks, seen);
        if (alive) {
            EXPECT_EQ(r->pings, pings);
            EXPECT_FALSE(r->IsInvoking("Ping"));
        }
    }
}

Routine Child(std::vector<int>& order) {
    order.push_back(2);
    co_await WaitForSeconds{0.1f};
    order.push_back(3);
}

Routine Parent(std::vector<int>& order) {
    order.push_back(1);
    // The child starts within the parent's own run, so 1 and 2 are there before any frame passes.
    // The parent goes on to 4 only when the child has ended.
    co_await Child(order);
    order.push_back(4);
}

TEST_F(TimeRoutines, AwaitedRoutineRunsAsChild) {
    std::vector<int> order;
    owner->StartCoroutine(Parent(order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    FrameLoop::RunSeconds(0.2f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TimeRoutines, StopCoroutineStopsOnlyThatOne) {
    int a = 0, b = 0;
    RoutineHandle ha = owner->StartCoroutine(Forever(a));
    owner->StartCoroutine(Forever(b));
    FrameLoop::Run(3);
    owner->StopCoroutine(ha);
    FrameLoop::Run(3);
    // Both count 1 on starting and 3 in the first three frames; b alone gets three more.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
}

Routine StopsItsOwner(Recorder* r, int& after) {
    co_await NextFrame{};
    r->gameObject()->SetActive(false); // stops this very routine
    // Stopping does not cut the function off in the middle: it runs on to its next wait, so this
    // increment happens and the one after the wait does not.
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(TimeRoutines, RoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
    int after = 0;
    owner->StartCoroutine(StopsItsOwner(owner, after));
    FrameLoop::Run(5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.scheduler().Count(), 0);
}

Routine WaitsFor(AsyncOperationPtr op, bool& resumed) {
    co_await op;
    resumed = true;
}

TEST_F(TimeRoutines, WaitsForAnOperation) {
    auto op = std::make_shared<AsyncOperation>();
    bool resumed = false;
    owner->StartCoroutine(WaitsFor(op, resumed));
    FrameLoop::Run(3);
    EXPECT_FALSE(resumed);
    op->Complete();
    // The wait has no time limit of its own; the routine goes on by the first frame after
    // completion.
    FrameLoop::Run(1);
    EXPECT_TRUE(resumed);
}

TEST_F(TimeRoutines, InvokeByName) {
    owner->Invoke("Ping", 0.5f);
    EXPECT_TRUE(owner->IsInvoking("Ping"));
    // Stops 0.05 s short of the due time, and the next run ends 0.05 s past it, so rounding to
    // whole frames cannot change the result.
    FrameLoop::RunSeconds(0.45f);
    EXPECT_EQ(owner->pings, 0);
    FrameLoop::RunSeconds(0.1f);
    EXPECT_EQ(owner->pings, 1);
    EXPECT_FALSE(owner->IsInvoking("Ping"));

    owner->Invoke("Ping", 0.2f);
    owner->CancelInvoke("Ping");
    FrameLoop::RunSeconds(0.5f);
    EXPECT_EQ(owner->pings, 1);

    LogCapture log;
    // The name is looked up in the call itself, not when the delay is over: the error is there
    // without a frame being run.
    owner->Invoke("Missing", 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to Invoke method: Recorder.Missing couldn't be called."));
}

TEST_F(TimeRoutines, WaitForSecondsFollowsTimeScaleRealtimeDoesNot) {
    struct Probe {
        static Routine Scaled(bool& done) {
            co_await WaitForSeconds{1};
            done = true;
        }
        static Routine Real(bool& done) {
            co_await WaitForSecondsRealtime{1};
            done = true;
        }
    };
    bool scaled = false, real = false;
    owner->StartCoroutine(Probe::Scaled(scaled));
    owner->StartCoroutine(Probe::Real(real));
    Time::SetTimeScale(0.5f);
    // At half speed 1.05 real seconds are 0.525 scaled ones, so only the realtime wait is over.
    // The next second brings scaled time to 1.025 s.
    FrameLoop::RunSeconds(1.05f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    FrameLoop::RunSeconds(1.0f);
    EXPECT_TRUE(scaled);
}

TEST_F(TimeRoutines, FixedStepsAreWholeTicks) {
    struct Fixed : Component {
        void FixedUpdate() override { ++ticks; }
        int ticks = 0;
    };
    auto* f = GameObject::Create("F")->AddComponent<Fixed>();
    // Frames as long as a tick must give one tick each; rounding errors that build up over the run
    // would show as a lost or extra tick.
    FrameLoop::Run(600);
    EXPECT_EQ(f->ticks, 600);
    // Half-speed frames give one tick every second frame.
    FrameLoop::Run(10, Frame / 2);
    EXPECT_EQ(f->ticks, 605);
}

TEST(TimeRandom, SameSeedSameDraws) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0.0f, 10.0f));
    int pick = Random::Range(0, 3);
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.0f, 10.0f), first[static_cast<std::size_t>(i)]);
    // This draw follows five others, so it matches only if the generator's state repeats along the
    // whole sequence.
    EXPECT_EQ(Random::Range(0, 3), pick);
    Random::InitState(43);
    EXPECT_NE(Random::Range(0.0f, 10.0f), first[0]);
    // The integer range leaves out its upper bound: 2, 3 and 4 may come up, 5 may not.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_TRUE(v >= 2 && v < 5);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
