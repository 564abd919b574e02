/*
 * Checks when bodies fall asleep, that they stay exactly still while asleep, and what wakes them.
 * The usual path is to let a body settle with UntilAsleep, disturb it in one way, and then look at
 * IsSleeping at once or at its position after some frames. Cases that share a floor destroy their
 * objects at the end of each round, so the next round starts with nothing in its way. The last
 * test does the same for a resting kinematic trigger, judged by its event log.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::Ray;
using engine::RaycastHit;

using PhysicsSleep = PhysicsFixture;

TEST_F(PhysicsSleep, FallingBoxRestsOnTheFloorAndSleeps) {
    Floor();
    GameObject* crate = Crate("Crate", {0, 2, 0});
    EXPECT_FALSE(Rb(crate)->IsSleeping());
    // The floor has no Rigidbody and is not counted, so the crate is the only awake body.
    EXPECT_EQ(Physics::awakeBodyCount(), 1);
    EXPECT_LT(UntilAsleep(Rb(crate)), 600);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.02f);
    EXPECT_EQ(Physics::awakeBodyCount(), 0);
    EXPECT_EQ(Rb(crate)->velocity(), Vector3::zero());
    // Asleep it stays put.
    const Vector3 resting = crate->transform()->position();
    Frames(60);
    // Compared exactly, not within a tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(crate->transform()->position(), resting);
    EXPECT_TRUE(Rb(crate)->IsSleeping());
}

TEST_F(PhysicsSleep, SleepingBoxStillAnswersQueries) {
    Floor();
    GameObject* crate = Crate("Crate", {2, 0.25f, 0});
    ASSERT_LT(UntilAsleep(Rb(crate)), 600);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.rigidbody, Rb(crate));
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
    std::array<engine::Collider*, 4> found{};
    // The sphere spans y 0.4 to 0.8. It reaches the crate's top at 0.5 but not the floor at 0, so
    // the count must be exactly 1.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2, 0.6f, 0}, 0.2f, found), 1);
    EXPECT_EQ(found[0]->gameObject(), crate);
    EXPECT_FALSE(Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}), 10.0f, 1 << 7));
    EXPECT_TRUE(Rb(crate)->IsSleeping()); // queries do not wake it
}

TEST_F(PhysicsSleep, BoxLandingOnASleeperWakesIt) {
    Floor();
    GameObject* bottom = Crate("Bottom", {0, 0.25f, 0});
    ASSERT_LT(UntilAsleep(Rb(bottom)), 600);
    GameObject* top = Crate("Top", {0.1f, 2, 0});
    bool woke = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Remembered over the whole run, because the lower box may have gone back to sleep by the
        // last frame.
        woke = woke || !Rb(bottom)->IsSleeping();
    }
    EXPECT_TRUE(woke);
    // The lower crate's top is at 0.5, and half of the upper one adds 0.25.
    EXPECT_NEAR(top->transform()->position().y, 0.75f, 0.05f); // on top, not through it
    EXPECT_NEAR(bottom->transform()->position().y, 0.25f, 0.02f);
    // Both settle and sleep again, as one stack.
    EXPECT_LT(UntilAsleep(Rb(top)), 600);
    EXPECT_TRUE(Rb(bottom)->IsSleeping());
}

TEST_F(PhysicsSleep, GameChangesWakeASleeper) {
    Floor();
    struct Case {
        const char* what;
        void (*poke)(engine::Rigidbody*);
    };
    const Case cases[] = {
        {"velocity", [](engine::Rigidbody* rb) { rb->SetVelocity({2, 0, 0}); }},
        {"force", [](engine::Rigidbody* rb) { rb->AddForce({2, 0, 0}, engine::ForceMode::VelocityChange); }},
        {"wake", [](engine::Rigidbody* rb) {
             rb->WakeUp();
             rb->transform()->SetPosition(rb->transform()->position() + Vector3(1, 0.5f, 0));
         }},
        {"transform", [](engine::Rigidbody* rb) {
             rb->transform()->SetPosition(rb->transform()->position() + Vector3(1, 0.5f, 0));
             // The sleeping check that follows runs before any frame, so the moved transform is
             // handed to the simulation here.
             Physics::SyncTransforms();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* crate = Crate("Crate", {0, 0.25f, 0});
        ASSERT_LT(UntilAsleep(Rb(crate)), 600);
        c.poke(Rb(crate));
        EXPECT_FALSE(Rb(crate)->IsSleeping());
        Frames(20);
        // The two cases that move the transform shift x by 1; the other two have to slide there
        // from a speed of 2, which shows the body really moves and is not just marked awake.
        EXPECT_GT(crate->transform()->position().x, 0.3f);
        engine::Object::DestroyImmediate(crate);
    }
}

TEST_F(PhysicsSleep, SleeperFallsWhenItsSupportGoes) {
    GameObject* shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2}, false);
    Floor();
    // The shelf's top is at 1.1, so a centre of 1.35 puts the crate right on it. The floor below
    // catches it at 0.25 later.
    GameObject* crate = Crate("Crate", {0, 1.35f, 0});
    ASSERT_LT(UntilAsleep(Rb(crate)), 600);
    shelf->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Waking happens as the collider is disabled, before a frame runs. A sleeper left alone here
    // would hang in the air.
    EXPECT_FALSE(Rb(crate)->IsSleeping());
    Frames(90);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsSleep, ExplicitSleepAndNeverSleeping) {
    GameObject* crate = Crate("Crate", {0, 3, 0});
    // Nothing is below the crate, so gravity would move it at once if sleep did not hold it.
    Rb(crate)->Sleep();
    EXPECT_TRUE(Rb(crate)->IsSleeping());
    Frames(30);
    EXPECT_EQ(crate->transform()->position(), Vector3(0, 3, 0)); // hangs until woken
    Rb(crate)->WakeUp();
    Frames(5);
    EXPECT_LT(crate->transform()->position().y, 3.0f);

    Floor();
    GameObject* restless = Crate("Restless", {3, 0.25f, 0});
    // With a threshold of 0 even a body lying still on the floor must stay awake.
    Rb(restless)->SetSleepThreshold(0);
    Frames(300);
    EXPECT_FALSE(Rb(restless)->IsSleeping());
}

// A kinematic body the game leaves alone rests in the simulation; each way of
// moving or meeting it must still reach its trigger within a few steps.
TEST_F(PhysicsSleep, RestingKinematicTriggerWakesForEachCause) {
    std::vector<GameObject*> made;
    struct Case {
        const char* what;
        bool expectEnter;
        // A std::function is needed because some of the cases capture the list of made objects,
        // which a plain function pointer cannot do.
        std::function<void(GameObject* mover, GameObject* holder)> poke;
    };
    const Case cases[] = {
        {"its transform", true, [](GameObject* m, GameObject*) { m->transform()->SetPosition({3, 0.5f, 0}); }},
        {"its parent's transform", true, [](GameObject*, GameObject* h) { h->transform()->SetPosition({3, 0, 0}); }},
        {"MovePosition", true, [](GameObject* m, GameObject*) { Rb(m)->MovePosition({3, 0.5f, 0}); }},
        {"Rigidbody position", true, [](GameObject* m, GameObject*) { Rb(m)->SetPosition({3, 0.5f, 0}); }},
        {"a static collider made where it rests", true,
         [&](GameObject*, GameObject*) { made.push_back(Box("Arrived", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false)); }},
        {"a body dropped into it", true, [&](GameObject*, GameObject*) { made.push_back(Crate("Arrived", {0, 0.9f, 0})); }},
        {"nothing", false, [](GameObject*, GameObject*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("Holder");
        // The holder is at the origin, so the mover keeps the same place under it. Moving the
        // holder to x 3 then carries the mover onto the distant box.
        GameObject* mover = Box("Mover", {0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, true);
        mover->transform()->SetParent(holder->transform());
        Rb(mover)->SetIsKinematic(true);
        Rb(mover)->SetUseGravity(false);
        mover->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* log = mover->AddComponent<EventLog>();
        made.push_back(Box("Arrived", {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false));
        Frames(30); // long at rest
        // Guards the result: the distant box is 2.55 units away from the mover, so an entry found
        // later must come from the poke.
        ASSERT_TRUE(log->lines.empty());
        c.poke(mover, holder);
        Frames(3);
        const bool entered = std::find(log->lines.begin(), log->lines.end(), "Mover trigger+ Arrived") != log->lines.end();
        EXPECT_EQ(entered, c.expectEnter);
        // This destroys the mover as well, since it is the holder's child; that is why the mover
        // is not in the list.
        engine::Object::DestroyImmediate(holder);
        for (GameObject* go : made) engine::Object::DestroyImmediate(go);
        made.clear();
        Frames(1);
    }
}
} // namespace
} // namespace physics_test
