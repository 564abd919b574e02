/*
 * Checks when callbacks posted to the Dispatcher run: from the frame loop, by due time and then
 * post order, on unscaled time. The queue belongs to the current World, so each test creates one
 * before it asks for Current().
 */
#include "services/sdk/Dispatcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

using services::sdk::Dispatcher;

namespace {

TEST(ServicesDispatcher, DeliversInTheFrameLoopByDueTimeThenPostOrder) {
    engine::World world;
    std::vector<std::string> got;
    Dispatcher& d = Dispatcher::Current();
    d.Post(0.5, [&] { got.push_back("late"); });
    d.Post(0.1, [&] { got.push_back("early-1"); });
    d.Post(0.1, [&] { got.push_back("early-2"); });
    EXPECT_TRUE(got.empty()) << "never from inside Post";

    // Frames last 1/60 s: five reach about 0.083 s, short of 0.1, and the sixth makes both early
    // posts due.
    engine::FrameLoop::Run(5); // 5/60 s
    EXPECT_TRUE(got.empty());
    engine::FrameLoop::Run(1); // 0.1 s
    EXPECT_EQ(got, (std::vector<std::string>{"early-1", "early-2"}));
    engine::FrameLoop::RunSeconds(0.4f);
    EXPECT_EQ(got.back(), "late");
    EXPECT_EQ(d.pending(), 0u);
}

TEST(ServicesDispatcher, PostedDuringDeliveryWaitsForTheNextFrameAndIgnoresTimeScale) {
    engine::World world;
    std::vector<int> frames;
    Dispatcher& d = Dispatcher::Current();
    d.Post(0, [&] {
        frames.push_back(engine::Time::frameCount());
        Dispatcher::Current().Post(0, [&] { frames.push_back(engine::Time::frameCount()); });
    });
    engine::FrameLoop::Run(3);
    // The outer callback runs in frame 1. Its zero-delay post waits for frame 2, and frame 3 adds
    // nothing.
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));

    // Latency is real time: a paused game still gets its answers.
    engine::Time::SetTimeScale(0);
    bool delivered = false;
    d.Post(0.2, [&] { delivered = true; });
    engine::FrameLoop::RunSeconds(0.25f);
    EXPECT_TRUE(delivered);
}

TEST(ServicesDispatcher, EachWorldHasItsOwnQueue) {
    bool ran = false;
    {
        engine::World first;
        Dispatcher::Current().Post(0, [&] { ran = true; });
    }
    // The first world took its undelivered callback with it.
    engine::World second;
    EXPECT_EQ(Dispatcher::Current().pending(), 0u);
    engine::FrameLoop::Run(2);
    EXPECT_FALSE(ran);
}

} // namespace
