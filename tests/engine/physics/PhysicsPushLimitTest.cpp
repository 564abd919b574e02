#include <algorithm>

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using engine::Rigidbody;

class PhysicsPushLimit : public PhysicsFixture {
protected:
    /// The fastest the watched bodies moved from frame to frame over `frames`,
    /// with the pusher steered at `speed` along +x each frame as a finger steers it.
    float Fastest(Rigidbody* pusher, float speed, std::initializer_list<GameObject*> watched, int frames) {
        float fastest = 0;
        std::vector<Vector3> last;
        for (GameObject* w : watched) last.push_back(w->transform()->position());
        for (int i = 0; i < frames; ++i) {
            if (pusher && speed > 0) pusher->SetVelocity({speed, 0, 0});
            engine::FrameLoop::Step(1.0f / 60.0f);
            std::size_t k = 0;
            for (GameObject* w : watched) {
                const Vector3 p = w->transform()->position();
                fastest = std::max(fastest, (p - last[k]).magnitude() * 60.0f);
                last[k++] = p;
            }
        }
        return fastest;
    }
};

// A body swung at speed into its neighbours hurled them; with a limit it shoves.
TEST_F(PhysicsPushLimit, WhatALimitedBodyTouchesMovesNoFasterThanTheLimit) {
    struct Case {
        const char* name;
        float limit;
        bool chain;   // a second crate behind the first
        bool limited; // the watched crates stay within the limit
    };
    const Case cases[] = {
        {"no limit: the crate flies", 0, false, false},
        {"limited: the crate is shoved", 3, false, true},
        {"limited: the crate behind it too", 3, true, true},
        {"a tighter limit", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        fresh.CreateScene("Test");
        Floor();
        GameObject* bat = Crate("Bat", {-1, 0.25f, 0});
        Rb(bat)->SetUseGravity(false);
        Rb(bat)->SetPushLimit(c.limit);
        GameObject* first = Crate("First", {0, 0.25f, 0});
        GameObject* second = Crate("Second", {0.55f, 0.25f, 0});
        if (!c.chain) second->transform()->SetPosition({0.55f, 0.25f, 5});
        Frames(10);
        const float fastest = Fastest(Rb(bat), 30, {first, second}, 20);
        if (c.limited)
            EXPECT_LE(fastest, c.limit * 1.05f);
        else
            EXPECT_GT(fastest, 10.0f);
        // The steered body itself keeps its speed: the limit is for what it touches.
        EXPECT_GT(bat->transform()->position().x, 3.0f);
    }
}

// Released inside another body, the two part gently when the released one
// is held to the limit as well.
TEST_F(PhysicsPushLimit, BodiesStartedInsideEachOtherPartAtTheLimit) {
    struct Case {
        const char* name;
        float limit;
        bool includingSelf;
        bool limited;
    };
    const Case cases[] = {
        {"no limit", 0, false, false},
        {"the other held, the released one free", 3, false, false},
        {"both held", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        fresh.CreateScene("Test");
        Floor();
        GameObject* resting = Box("Resting", {0, 0.5f, 0}, {1, 1, 1}, true);
        GameObject* dropped = Box("Dropped", {0.3f, 0.5f, 0.1f}, {1, 1, 1}, true);
        Rb(dropped)->SetPushLimit(c.limit, c.includingSelf);
        const float fastest = Fastest(nullptr, 0, {resting, dropped}, 90);
        if (c.limited)
            EXPECT_LE(fastest, c.limit * 1.05f);
        else
            EXPECT_GT(fastest, c.limit * 1.2f);
        // They do part in the end.
        EXPECT_GT((dropped->transform()->position() - resting->transform()->position()).magnitude(), 0.9f);
    }
}

} // namespace physics_test
