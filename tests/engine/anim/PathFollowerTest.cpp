/*
 * Drives a PathFollower along a small L-shaped route on simulated frames and checks its arrival
 * time, position, facing, pausing and wrapping. Each test gets its follower from Make, lets
 * Seconds run the frame loop, then reads the follower and its transform. The legs have
 * whole-number lengths, so the expected distances can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/PathFollower.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"

using namespace engine;

namespace {

class Path : public ::testing::Test {
protected:
    /// An L of 3 + 4 units: (0,0,0) → (3,0,0) → (3,0,4).
    PathFollower* Make(bool closed, float speed, float bias = 1.0f) {
        GameObject* go = GameObject::Create("Duck");
        // The object stays inactive while the fields are filled in, so it is activated only with
        // its route, speed and bias in place.
        go->SetActive(false);
        auto* f = go->AddComponent<PathFollower>();
        f->points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
        f->closed = closed;
        f->speed = speed;
        f->velocityBias = bias;
        f->faceDirection = true;
        go->SetActive(true);
        return f;
    }
    static void Seconds(float s) { FrameLoop::RunSeconds(s); }
    World world;
};

TEST_F(Path, ReachesTheEndAfterLengthOverSpeedAndStops) {
    struct Case {
        float speed, bias;
    };
    for (const Case c : {Case{7.0f, 1.0f}, Case{2.0f, 1.75f}}) {
        SCOPED_TRACE(c.speed * c.bias);
        PathFollower* f = Make(false, c.speed, c.bias);
        ASSERT_EQ(f->length(), 7.0f);
        // Speed and bias multiply: 7 × 1 takes 1 s, 2 × 1.75 = 3.5 takes 2 s. The checks fall 0.05
        // s before and after that moment.
        const float seconds = 7.0f / (c.speed * c.bias);
        Seconds(seconds - 0.05f);
        EXPECT_TRUE(f->isPlaying());
        EXPECT_LT(f->progress(), 1.0f);
        Seconds(0.1f);
        EXPECT_FALSE(f->isPlaying());
        EXPECT_EQ(f->progress(), 1.0f);
        EXPECT_EQ(f->transform()->position(), Vector3(3, 0, 4));
        Object::DestroyImmediate(f->gameObject());
    }
}

TEST_F(Path, FollowsTheLegsAndFacesTheWayItGoes) {
    PathFollower* f = Make(false, 1.0f);
    Seconds(1.5f);
    EXPECT_NEAR(f->transform()->position().x, 1.5f, 0.02f);
    EXPECT_NEAR(Vector3::Angle(f->transform()->forward(), Vector3::right()), 0.0f, 0.1f);
    // 4.5 units in all: the first leg uses up 3, which leaves 1.5 along z.
    Seconds(3.0f);
    EXPECT_NEAR(f->transform()->position().z, 1.5f, 0.02f);
    EXPECT_NEAR(f->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(f->transform()->forward(), Vector3::forward()), 0.0f, 0.1f);
}

TEST_F(Path, PauseHoldsAndPlayGoesOn) {
    PathFollower* f = Make(false, 2.0f);
    Seconds(1.0f);
    f->Pause();
    const Vector3 held = f->transform()->position();
    Seconds(1.0f);
    EXPECT_FALSE(f->isPlaying());
    EXPECT_EQ(f->transform()->position(), held);
    f->Play();
    Seconds(0.5f);
    // 1 s and 0.5 s of play at 2 units a second; the paused second adds nothing.
    EXPECT_NEAR(f->distance(), 3.0f, 0.05f);
}

TEST_F(Path, AClosedPathWrapsToItsStart) {
    PathFollower* f = Make(true, 6.0f); // 3 + 4 + 5 = 12 units a lap
    ASSERT_EQ(f->length(), 12.0f);
    Seconds(2.5f); // 15 units: a lap and 3 more
    EXPECT_TRUE(f->isPlaying());
    EXPECT_NEAR(f->distance(), 3.0f, 0.1f);
    EXPECT_NEAR(f->transform()->position().x, 3.0f, 0.1f);
    EXPECT_NEAR(f->transform()->position().z, 0.0f, 0.1f);
}

} // namespace
