/*
 * Checks that physics materials take effect, first in the plain combining arithmetic, then on
 * simulated bodies, then through a scene read from JSON. The simulated cases build a small world,
 * step it by frames and judge the material by motion: how high a ball comes back, or how well a
 * sled keeps its speed. Component types and the named material are registered before the scene
 * that refers to them is loaded.
 */
#include <algorithm>
#include <array>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::PhysicMaterial;
using Mode = engine::PhysicMaterialCombine;

TEST(PhysicsMaterial, CombineUsesTheStrongerMode) {
    struct Case {
        Mode a, b;
        float expected; // of 0.2 and 0.8
    };
    // Averaging 0.2 and 0.8 gives 0.5, multiplying gives 0.16. Where the two modes differ, the
    // rows show Minimum and Multiply each winning over Average, and Maximum winning over both,
    // whichever side holds it.
    for (const Case& c : {Case{Mode::Average, Mode::Average, 0.5f}, Case{Mode::Minimum, Mode::Average, 0.2f},
                          Case{Mode::Average, Mode::Multiply, 0.16f}, Case{Mode::Maximum, Mode::Minimum, 0.8f},
                          Case{Mode::Multiply, Mode::Maximum, 0.8f}})
        EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
}

using PhysicsData = PhysicsFixture;

TEST_F(PhysicsData, BouncinessComesFromTheMaterial) {
    auto bouncy = std::make_unique<PhysicMaterial>();
    bouncy->bounciness = 1.0f;
    bouncy->bounceCombine = Mode::Maximum;
    Floor();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<engine::Rigidbody>();
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.25f);
    sphere->SetMaterial(bouncy.get());
    GameObject* stone = GameObject::Create("Stone");
    stone->transform()->SetPosition({3, 2, 0});
    stone->AddComponent<engine::Rigidbody>();
    stone->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    float ballPeak = 0, stonePeak = 0;
    Frames(45); // both have landed
    // Peaks are taken only after landing, since the starting height of 2 would otherwise count as
    // a bounce. The stone, which is given no material, should stay near its resting centre height
    // of 0.25.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ballPeak = std::max(ballPeak, ball->transform()->position().y);
        stonePeak = std::max(stonePeak, stone->transform()->position().y);
    }
    EXPECT_GT(ballPeak, 1.5f);
    EXPECT_LT(stonePeak, 0.3f);
}

TEST_F(PhysicsData, SceneFilesSetBodiesCollidersAndMaterials) {
    engine::RegisterEngineComponents();
    auto slippery = std::make_unique<PhysicMaterial>();
    slippery->dynamicFriction = 0.0f;
    engine::Resources::Add("Test/Ice", std::move(slippery));
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20], "material": {"resource": "Test/Ice"}}}]},
        {"name": "Sled", "position": [0, 0.25, 0], "components": [
            {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0, "constraints": "FreezeRotation"}},
            {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5], "material": {"resource": "Test/Ice"}}}]},
        {"name": "Zone", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 0.5, "height": 3, "direction": 2}}]}
    ]})");
    ASSERT_TRUE(engine::SceneLoader::LoadInto(world.activeScene(), doc, "sled.json"));
    GameObject* sled = nullptr;
    for (engine::Transform* t : world.activeScene()->rootTransforms())
        if (t->gameObject()->name() == "Sled") sled = t->gameObject();
    ASSERT_NE(sled, nullptr);
    auto* rb = Rb(sled);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({2, 0, 0});
    Frames(60);
    // No friction on ice: it slides on at the same speed, into the trigger.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.05f);
    std::array<engine::Collider*, 2> found{};
    // Only a capsule lying along z reaches this probe: half of height 3 is 1.5, past the probe's z
    // of 1.2, while one along x or y would end at its radius, 0.5. The probe's lowest point is y
    // 0.2, clear of the floor's top at 0.
    ASSERT_EQ(engine::Physics::OverlapSphereNonAlloc({5, 0.3f, 1.2f}, 0.1f, found), 1);
    EXPECT_TRUE(found[0]->isTrigger());
}

} // namespace
} // namespace physics_test
