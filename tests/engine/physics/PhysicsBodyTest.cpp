/*
 * Plays short scenes with rigid bodies and checks where they end up. The fixture's helpers build
 * the objects, Frames advances the simulation by steps of 1/60 second, and the results are read
 * from transforms, velocities and raycasts. A crate has a half height of 0.25 and the floor's top
 * lies at y = 0, so a crate at rest has its centre near 0.25. Positions after contact get wide
 * tolerances, while free motion and kinematic moves are checked tightly.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;

using PhysicsBody = PhysicsFixture;

TEST_F(PhysicsBody, ChildColliderMovesWithItsParentBody) {
    Floor();
    GameObject* cart = Crate("Cart", {0, 2, 0});
    GameObject* wheel = GameObject::Create("Wheel", cart->transform());
    wheel->transform()->SetLocalPosition({1, 0, 0});
    // The wheel gets no rigidbody of its own, so its collider attaches to the nearest body above
    // it, the cart's.
    wheel->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(wheel->GetComponent<engine::Collider>()->attachedRigidbody(), Rb(cart));

    // Two seconds are ample: falling 1.75 m takes about 0.6 s, and the rest is for settling.
    Frames(120);
    // Both parts rest on the floor, the child still one metre to the side.
    EXPECT_NEAR(cart->transform()->position().y, 0.25f, 0.05f);
    EXPECT_NEAR(wheel->transform()->position().x, 1.0f, 0.05f);
    RaycastHit hit;
    // The ray comes down at x = 1, beside the cart, so it can meet only the wheel, whose top lies
    // at 0.5.
    ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, wheel->GetComponent<engine::Collider>());
    EXPECT_EQ(hit.rigidbody, Rb(cart));
    EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
}

TEST_F(PhysicsBody, KinematicBodyIsNotPushed) {
    GameObject* post = Box("Post", {0, 0, 0}, {1, 1, 1}, true);
    Rb(post)->SetIsKinematic(true);
    GameObject* ball = Crate("Ball", {-3, 0, 0});
    Rb(ball)->SetUseGravity(false);
    Rb(ball)->SetVelocity({10, 0, 0});
    Frames(60);
    EXPECT_EQ(post->transform()->position(), Vector3::zero());
    // The post's face is at -0.5 and the ball's half width is 0.25, so contact is at -0.75.
    // Unhindered, 10 m/s for one second would have taken it to x = 7.
    EXPECT_LT(ball->transform()->position().x, -0.7f); // stopped or bounced at the post
    EXPECT_FALSE(Rb(post)->IsSleeping());
    EXPECT_EQ(Rb(post)->velocity(), Vector3::zero());
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, true);
    Rb(pusher)->SetIsKinematic(true);
    Floor();
    GameObject* crate = Crate("Crate", {0, 0.25f, 0});
    Frames(5);
    for (int i = 0; i < 60; ++i) {
        // The target is computed from the current position, so a frame has to run after each move.
        // Sixty moves of 0.05 add up to 3 and take the pusher from -2 to 1.
        Rb(pusher)->MovePosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-3f);
    // The pusher's front face ends at 1.5, so a crate it pushed must be well past its start at 0.
    EXPECT_GT(crate->transform()->position().x, 1.3f);
}

TEST_F(PhysicsBody, StaticColliderFollowsItsTransform) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {2, 2, 0.2f}, false);
    wall->transform()->SetPosition({0, 0, 8});
    // Brings the moved transform into the physics scene without a step, so that the ray meets the
    // new place.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The wall is 0.2 thick and centred at 8, so its near face is at 7.9.
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    // Without asking, the next steps pick it up.
    wall->transform()->SetPosition({0, 0, 3});
    Frames(2);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
}

TEST_F(PhysicsBody, MovingTheTransformTeleportsADynamicBody) {
    Floor();
    GameObject* crate = Crate("Crate", {0, 3, 0});
    Frames(10);
    // Ten steps of gravity give about 1.6 m/s; the crate is clearly falling when it is moved.
    EXPECT_LT(Rb(crate)->velocity().y, -1.0f);
    crate->transform()->SetPosition({4, 2, 0});
    Frames(1);
    EXPECT_NEAR(crate->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_LT(crate->transform()->position().y, 2.0f); // keeps falling from there
    // One step at that speed drops it by about 0.03 m, so y stays just below 2. Continuing from
    // the old place it would be near 2.8.
    EXPECT_GT(crate->transform()->position().y, 1.8f);
    Frames(120);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().x, 4.0f, 0.05f);
}

TEST_F(PhysicsBody, ColliderAddedAtRuntimeCatchesABody) {
    GameObject* crate = Crate("Crate", {0, 1, 0});
    // The crate falls for five frames, about 0.04 m, with nothing below it before the floor
    // appears.
    Frames(5);
    Floor({0, -0.5f, 0});
    Frames(120);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.05f);
    // A second box collider on the body takes part in its contacts.
    auto* foot = crate->AddComponent<engine::BoxCollider>();
    foot->SetSize({0.5f, 0.5f, 0.5f});
    // The foot's lower side is 0.5 + 0.25 = 0.75 below the body's centre. It starts inside the
    // floor, so the contacts must lift the crate to that height.
    foot->SetCenter({0, -0.5f, 0});
    Frames(120);
    EXPECT_NEAR(crate->transform()->position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // m/s after one step, 2 kg body, push of 6 along x
    };
    const float dt = 1.0f / 60.0f;
    // For 2 kg and a push of 6: Force gives 6 / 2 / 60 = 0.05, Acceleration ignores mass and gives
    // 0.1, Impulse ignores time and gives 3, VelocityChange ignores both and gives 6.
    for (const Case& c : {Case{ForceMode::Force, 6 / 2.0f * dt}, Case{ForceMode::Acceleration, 6 * dt},
                          Case{ForceMode::Impulse, 6 / 2.0f}, Case{ForceMode::VelocityChange, 6}}) {
        GameObject* crate = Crate("Crate", {0, 0, 0});
        auto* rb = Rb(crate);
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddForce({6, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        // Removed at once, because the next crate is created in the same place and would collide
        // with this one.
        engine::Object::DestroyImmediate(crate);
    }
}

TEST_F(PhysicsBody, ForceAddedBeforeAColliderChangeStillActs) {
    // A drop enables a collider and pushes in the same frame; the rebuild
    // that the collider change causes must keep the push.
    GameObject* crate = Crate("Crate", {0, 0, 0});
    auto* rb = Rb(crate);
    rb->SetUseGravity(false);
    rb->SetMass(2);
    auto* extra = crate->AddComponent<engine::SphereCollider>();
    extra->SetEnabled(false);
    // Lets the body enter the simulation with the extra collider still off, so that enabling it
    // later changes an existing body.
    Frames(1);
    // The push must come before the collider change; in the other order nothing pending would be
    // at stake.
    rb->AddForce({6, 0, 0}, ForceMode::Force);
    extra->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 6 / 2.0f / 60.0f, 1e-3f);
}

TEST_F(PhysicsBody, ConstraintsAndGravitySwitch) {
    GameObject* crate = Crate("Crate", {0, 5, 0});
    Rb(crate)->SetConstraints(engine::RigidbodyConstraints::FreezePositionY);
    Rb(crate)->SetVelocity({1, 3, 0});
    Frames(30);
    // Freezing y has to hold against both gravity and the upward speed of 3, while x stays free
    // and covers about 0.5 m.
    EXPECT_NEAR(crate->transform()->position().y, 5.0f, 1e-3f);
    EXPECT_GT(crate->transform()->position().x, 0.4f);
    Rb(crate)->SetConstraints(engine::RigidbodyConstraints::None);
    Rb(crate)->SetUseGravity(false);
    // Clears the leftover motion, so that with the constraint gone only the gravity switch keeps
    // the crate at its height.
    Rb(crate)->SetVelocity(Vector3::zero());
    Frames(30);
    EXPECT_NEAR(crate->transform()->position().y, 5.0f, 1e-3f);
    // The switch belongs to the body; the world's gravity is unchanged.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(PhysicsBody, DestroyedBodyLeavesNoHit) {
    GameObject* crate = Crate("Crate", {0, 0, 3});
    Rb(crate)->SetUseGravity(false);
    // Shows that the ray does hit the crate first, so the later miss can only come from its
    // removal.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 10.0f));
    engine::Object::Destroy(crate);
    // Destroy is given a frame to take effect before the scene is queried again.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 10.0f));
}

} // namespace
} // namespace physics_test
