/*
 * Checks that a physics-only step advances the clock and runs the fixed ticks without calling a
 * component's update methods, and that it shares its leftover time with the whole-frame step. The
 * fixture hooks the frame phases to record which ones run, and a component counts its own
 * callbacks. The tests compare those records, the clock and the fall of a body between the two
 * ways of stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class Counter : public Component {
public:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
};

class FrameLoopPhysicsOnly : public ::testing::Test {
protected:
    void SetUp() override {
        for (FramePhase phase : {FramePhase::Input, FramePhase::Update, FramePhase::Routines, FramePhase::Tweens,
                                 FramePhase::FixedStep, FramePhase::LateUpdate, FramePhase::Render,
                                 FramePhase::EndOfFrame})
            world.AddHook(phase, [this, phase] { phases.push_back(phase); });
        counter = GameObject::Create("Counter")->AddComponent<Counter>();
        FrameLoop::Step(Frame); // Start and the first frame out of the way
        // The hooks and the counter saw the warm-up frame too, so both are reset and the tests
        // count from zero.
        phases.clear();
        counter->updates = counter->fixedUpdates = counter->lateUpdates = 0;
    }
    World world;
    std::vector<FramePhase> phases;
    Counter* counter = nullptr;
};

TEST_F(FrameLoopPhysicsOnly, RunsOnlyTheFixedStepsOfTheFrame) {
    const int frames = Time::frameCount();
    const float now = Time::time(), fixedNow = Time::fixedTime();
    FrameLoop::StepPhysicsOnly(2.5f * Frame); // two whole ticks, half of one left over
    EXPECT_EQ(phases, (std::vector<FramePhase>{FramePhase::FixedStep, FramePhase::FixedStep}));
    EXPECT_EQ(counter->updates + counter->fixedUpdates + counter->lateUpdates, 0);
    EXPECT_EQ(Time::frameCount(), frames + 1);
    // The clock takes all 2.5 frames, but fixed time moves only by the ticks that ran.
    EXPECT_NEAR(Time::time() - now, 2.5f * Frame, 1e-5f);
    EXPECT_NEAR(Time::fixedTime() - fixedNow, 2 * Frame, 1e-5f);
}

TEST_F(FrameLoopPhysicsOnly, KeepsTheFixedStepRemainderWithTheWholeFrame) {
    FrameLoop::StepPhysicsOnly(0.5f * Frame);
    EXPECT_TRUE(phases.empty());
    FrameLoop::Step(0.5f * Frame);
    EXPECT_EQ(counter->fixedUpdates, 1); // the two halves make one tick
    // A zero step adds nothing to the remainder, so the only tick recorded is the one from Step.
    FrameLoop::StepPhysicsOnly(0);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), FramePhase::FixedStep), 1);
}

TEST_F(FrameLoopPhysicsOnly, MovesBodiesAsTheWholeFrameDoes) {
    auto drop = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 10, 0});
        go->AddComponent<SphereCollider>();
        return go->AddComponent<Rigidbody>();
    };
    Rigidbody* whole = drop("Whole");
    FrameLoop::Run(30, Frame);
    const float wholeFall = 10 - whole->position().y;
    // Takes the first body out, so the second falls through the same space without meeting it.
    whole->gameObject()->SetActive(false);

    Rigidbody* alone = drop("Alone");
    FrameLoop::Step(Frame);
    const float start = alone->position().y;
    // With the whole frame above this makes 30 ticks, as many as the first body had.
    for (int i = 0; i < 29; ++i) FrameLoop::StepPhysicsOnly(Frame);
    ASSERT_GT(wholeFall, 1.0f);
    EXPECT_LT(alone->position().y, start - 1.0f);
    EXPECT_NEAR(10 - alone->position().y, wholeFall, 0.05f);
}

} // namespace
