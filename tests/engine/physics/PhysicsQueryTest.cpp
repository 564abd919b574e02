/*
 * Checks raycasts, overlap queries and ignored layer pairs against walls and boxes at known
 * places, so that expected distances follow from simple sums. The queries run straight after the
 * objects are made, without a frame in between; only the layer pair test advances the simulation.
 * The NonAlloc calls write into a buffer the test supplies and return how many entries they
 * filled, and only that many are read.
 */
#include <algorithm>
#include <array>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::Ray;
using engine::RaycastHit;

using PhysicsRaycast = PhysicsFixture;

TEST_F(PhysicsRaycast, LayerMaskChoosesWhatIsHit) {
    // Three walls along +z, each on its own layer, nearest first.
    Box("Near", {0, 0, 2}, {2, 2, 0.2f}, false, 0);
    Box("Middle", {0, 0, 4}, {2, 2, 0.2f}, false, 2);
    Box("Far", {0, 0, 6}, {2, 2, 0.2f}, false, 13);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        int mask;
        const char* expected; // nearest hit, or "" for none
    };
    // Bits choose layers, and the nearest wall among the chosen ones wins. With bits 2 and 13 set,
    // the walls at z 4 and 6 qualify and Middle is hit. Taking bit 0 out of the default mask drops
    // Near, and Middle is already missing from that mask, which leaves Far. No wall is on layer 5.
    for (const Case& c : {Case{Physics::AllLayers, "Near"}, Case{1 << 13, "Far"}, Case{(1 << 2) | (1 << 13), "Middle"},
                          Case{Physics::DefaultRaycastLayers & ~1, "Far"}, Case{1 << 5, ""}}) {
        RaycastHit hit;
        const bool any = Physics::Raycast(ray, hit, 100.0f, c.mask);
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(any, *c.expected != '\0');
        if (any) {
            EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        }
    }
    // The default mask leaves out the ignore-raycast layer.
    std::array<RaycastHit, 8> hits;
    const int n = Physics::RaycastNonAlloc(ray, hits, 100.0f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].gameObject()->name(), "Near");
    EXPECT_EQ(hits[1].gameObject()->name(), "Far");
}

TEST_F(PhysicsRaycast, FullBufferKeepsTheNearestSorted) {
    // Eight walls made in a scrambled order; the buffer holds five.
    for (int z : {7, 2, 8, 5, 1, 4, 6, 3})
        Box("Wall" + std::to_string(z), {0, 0, static_cast<float>(z)}, {2, 2, 0.2f}, false);
    // Filling the buffer in creation order would keep walls 7, 2, 8, 5 and 1. The query must
    // instead keep 1 to 5, in order of distance.
    std::array<RaycastHit, 5> hits;
    const int n = Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits, 100.0f, Physics::AllLayers);
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].gameObject()->name(), "Wall" + std::to_string(i + 1));
        // Walls are 0.2 thick, so the near face lies 0.1 before the centre: wall 3 is hit at 2.9.
        // That is also why a reach of 2.5 finds just two walls, at 0.9 and 1.9.
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, static_cast<float>(i + 1) - 0.1f, 1e-3f);
    }
    // Fewer colliders within reach than room: only those.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits, 2.5f, Physics::AllLayers), 2);
    // An empty buffer is accepted and gives a count of 0, even with walls in the way.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), std::span<RaycastHit>(), 100.0f), 0);
}

TEST_F(PhysicsRaycast, HitNamesPointNormalAndBody) {
    GameObject* wall = Box("Wall", {0, 1, 5}, {4, 4, 1}, false);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 1, -5});
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, wall->GetComponent<engine::Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The wall is centred on z 5 and 1 thick, so its near face is at 4.5 and its normal points
    // back at the ray. The ball behind, centred on -5 with radius 0.5, gives the same distance,
    // which a reach of 4 does not cover.
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, -1}), 4.0f));
}

TEST_F(PhysicsRaycast, TriggersAnswerUnlessTurnedOff) {
    GameObject* zone = Box("Zone", {0, 0, 3}, {2, 2, 2}, false);
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Physics::Raycast(ray, 10.0f));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(ray, 10.0f));
}

using PhysicsOverlap = PhysicsFixture;

TEST_F(PhysicsOverlap, SphereAndBoxFindWhatTheyTouch) {
    Box("A", {0, 0, 0}, {1, 1, 1}, false, 0);
    Box("B", {1.2f, 0, 0}, {1, 1, 1}, false, 4);
    Box("C", {5, 0, 0}, {1, 1, 1}, false, 0);
    std::array<engine::Collider*, 4> found{};
    // The query is the argument, so it has filled the shared buffer before this body reads it.
    // Names are sorted because overlap results are not expected in a particular order.
    auto names = [&](int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(found[static_cast<std::size_t>(i)]->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // A ends at x 0.5 and B begins at 0.7; the sphere covers 0.3 to 0.9 and so touches both.
    EXPECT_EQ(names(Physics::OverlapSphereNonAlloc({0.6f, 0, 0}, 0.3f, found)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(Physics::OverlapSphereNonAlloc({0.6f, 0, 0}, 0.3f, found, 1 << 4)), (std::vector<std::string>{"B"}));
    // The box is given by half extents: it covers y 0.4 to 1.6 and dips 0.1 into C, whose top is
    // at 0.5. Read as full sizes, it would end at 0.7 and miss.
    EXPECT_EQ(names(Physics::OverlapBoxNonAlloc({5, 1, 0}, {0.2f, 0.6f, 0.2f}, found)), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3, 0}, 0.5f, found), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.6f, 0, 0}, 0.3f, std::span<engine::Collider*>(found).first(1)), 1);
}

using PhysicsLayers = PhysicsFixture;

TEST_F(PhysicsLayers, IgnoredLayerPairsPassThrough) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 8));
    Physics::IgnoreLayerCollision(8, 3);
    // The pair was set as 8 and 3 and is asked for as 3 and 8: order must not matter. Layer 3
    // against itself stays unaffected.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));

    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false, 3);
    GameObject* ghost = Box("Ghost", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, true, 8);
    GameObject* solid = Box("Solid", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, true, 0);
    Frames(90);
    // Below -1 the ghost's centre has passed the underside of the floor, so it went through and
    // did not merely sink in.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.25f, 0.05f);

    Physics::IgnoreLayerCollision(8, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 3));
    ghost->transform()->SetPosition({0, 1, 0});
    // Moving the ghost back does not stand in for stopping it; the speed gained in the long fall
    // is cleared so that it drops afresh.
    Rb(ghost)->SetVelocity(Vector3::zero());
    Frames(90);
    EXPECT_NEAR(ghost->transform()->position().y, 0.25f, 0.05f);
}

} // namespace
} // namespace physics_test
