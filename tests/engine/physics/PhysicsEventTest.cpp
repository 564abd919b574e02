/*
 * Checks when trigger and collision callbacks arrive, on which object, and what they carry. Each
 * test puts an EventLog on the objects it watches, runs frames to bring colliders together or
 * apart, and compares the whole list of logged lines, so a repeated or stray callback fails as
 * surely as a lost one. Logs are attached before the event of interest, because a log knows
 * nothing of earlier callbacks.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;
using PhysicsEvents = PhysicsFixture;

TEST_F(PhysicsEvents, TriggerEntersOnceAndExitsWhenLeft) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false);
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<EventLog>();
    GameObject* ball = Crate("Ball", {-4, 0, 0});
    auto* ballLog = ball->AddComponent<EventLog>();
    Rb(ball)->SetUseGravity(false);
    // The zone spans x -1 to 1 and the crate is 0.5 wide. Its front face has 2.75 units to go
    // before touching and its back face 5.25 before leaving, so at speed 4 it enters after about
    // 0.69 seconds and is out after about 1.31.
    Rb(ball)->SetVelocity({4, 0, 0});
    Frames(50); // inside
    EXPECT_EQ(zoneLog->lines, Strings{"Zone trigger+ Ball"});
    EXPECT_EQ(ballLog->lines, Strings{"Ball trigger+ Zone"});
    Frames(60); // through and out
    EXPECT_EQ(zoneLog->lines, (Strings{"Zone trigger+ Ball", "Zone trigger- Ball"}));
    EXPECT_EQ(ballLog->lines, (Strings{"Ball trigger+ Zone", "Ball trigger- Zone"}));
}

TEST_F(PhysicsEvents, DisablingATriggerExitsWhatIsInside) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false);
    auto* trigger = zone->GetComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    GameObject* ball = Crate("Ball", {0, 0, 0});
    Rb(ball)->SetUseGravity(false);
    auto* ballLog = ball->AddComponent<EventLog>();
    Frames(3);
    EXPECT_EQ(ballLog->lines, Strings{"Ball trigger+ Zone"});
    trigger->SetEnabled(false);
    // No frame runs between disabling and this check: the exit has to be delivered inside
    // SetEnabled itself. The frames after it show that the exit is not sent a second time.
    EXPECT_EQ(ballLog->lines, (Strings{"Ball trigger+ Zone", "Ball trigger- Zone"}));
    Frames(3);
    EXPECT_EQ(ballLog->lines.size(), 2u);
    trigger->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(ballLog->lines.back(), "Ball trigger+ Zone");
    // Deactivating the visitor exits too, and destroying it never calls into it.
    zone->AddComponent<EventLog>();
    ball->SetActive(false);
    // This log was added after the last enter, so the exit is its only line. It too must arrive
    // during the call, before another frame.
    EXPECT_EQ(zone->GetComponent<EventLog>()->lines, Strings{"Zone trigger- Ball"});
    engine::Object::DestroyImmediate(ball);
    Frames(3);
}

TEST_F(PhysicsEvents, CollisionEntersOnLandingAndExitsWhenLifted) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<EventLog>();
    GameObject* crate = Crate("Crate", {0, 1, 0});
    auto* crateLog = crate->AddComponent<EventLog>();
    Frames(60);
    EXPECT_EQ(crateLog->lines, Strings{"Crate collision+ Floor"});
    EXPECT_EQ(floorLog->lines, Strings{"Floor collision+ Crate"});
    EXPECT_EQ(crateLog->lastEnter.collider, floor->GetComponent<engine::Collider>());
    // The floor has no Rigidbody, so the crate is told of a collider with a null body, while the
    // floor is told of the crate's body.
    EXPECT_EQ(crateLog->lastEnter.rigidbody, nullptr);
    ASSERT_GT(crateLog->lastEnter.contactCount, 0);
    EXPECT_GT(crateLog->lastEnter.contacts[0].normal.y, 0.9f); // from the floor up to the crate
    EXPECT_GT(crateLog->lastEnter.relativeVelocity.y, 1.0f);   // the floor "rises" towards the falling crate
    EXPECT_EQ(floorLog->lastEnter.rigidbody, Rb(crate));

    // Resting (even asleep) is no exit; lifting away is.
    Frames(240);
    EXPECT_EQ(crateLog->lines.size(), 1u);
    crate->transform()->SetPosition({0, 3, 0});
    // Three frames are enough to notice the lift but too few for the crate to drop back 2.75 units
    // and log a second enter.
    Frames(3);
    EXPECT_EQ(crateLog->lines, (Strings{"Crate collision+ Floor", "Crate collision- Floor"}));
}

TEST_F(PhysicsEvents, ChildCollidersReportToTheirBodyObject) {
    Floor();
    GameObject* cart = Crate("Cart", {0, 1, 0});
    auto* cartLog = cart->AddComponent<EventLog>();
    GameObject* sensor = GameObject::Create("Sensor", cart->transform());
    auto* sensorBox = sensor->AddComponent<engine::BoxCollider>();
    sensorBox->SetSize({0.4f, 0.4f, 0.4f});
    // The sensor spans 0.5 to 0.1 below the cart's centre, while the cart's own box ends at 0.25.
    // Once the cart rests at height 0.25, the sensor therefore reaches 0.25 into the floor. It has
    // no Rigidbody or log of its own; its event must show up on the cart.
    sensorBox->SetCenter({0, -0.3f, 0});
    sensorBox->SetIsTrigger(true);
    Frames(60);
    // Both the crate's own contact and its child trigger overlapping the floor.
    std::sort(cartLog->lines.begin(), cartLog->lines.end());
    EXPECT_EQ(cartLog->lines, (Strings{"Cart collision+ Floor", "Cart trigger+ Floor"}));
}

TEST_F(PhysicsEvents, KinematicTriggerMeetsStaticCollider) {
    GameObject* wall = Box("Wall", {0, 0, 0}, {1, 3, 3}, false);
    auto* wallLog = wall->AddComponent<EventLog>();
    GameObject* hand = Box("Hand", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    Rb(hand)->SetIsKinematic(true);
    hand->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Frames(2);
    EXPECT_TRUE(wallLog->lines.empty());
    hand->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(wallLog->lines, Strings{"Wall trigger+ Hand"});
}

} // namespace
} // namespace physics_test
