/*
 * Checks a controller that shows particle bursts at screen points, taking the children of a pool
 * in turn and starting over after the last. The fixture builds three pools of inactive bursts, and
 * the tests compare a burst's position with a point on the camera ray at BurstDepth. Pools without
 * bursts are covered twice: at run time, where the call logs an error and shows nothing, and while
 * loading a scene file, where an empty pool makes the load fail.
 */
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "game/props/EffectsController.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

class Effects : public InteractionFixture {
protected:
    // The reset is static and gtest constructs a new fixture for each test, so what the class
    // keeps outside its instances starts fresh each time.
    Effects() { EffectsController::ResetForTests(); }

    /// A pool object with `count` particle bursts as children.
    GameObject* Pool(const std::string& name, int count) {
        GameObject* pool = GameObject::Create(name);
        for (int i = 0; i < count; ++i) {
            GameObject* burst = GameObject::Create(name + std::to_string(i), pool->transform());
            auto* particles = burst->AddComponent<engine::ParticleSystem>();
            // Without looping or a steady rate, the single burst is the only source of particles,
            // so a count above zero means that the burst was started.
            particles->loop = false;
            particles->rateOverTime = 0;
            particles->bursts = {engine::ParticleBurst{0.0f, 8}};
            // Bursts start inactive, so an active one later shows that the controller picked it.
            burst->SetActive(false);
        }
        return pool;
    }
    // A count of 0 gives a pool object that exists but has no children, which differs from a null
    // pool reference.
    EffectsController* Controller(int tap, int dust, int success) {
        world.BeginBatch();
        auto* effects = GameObject::Create("Effects")->AddComponent<EffectsController>();
        effects->TapParticles = Pool("Tap", tap);
        effects->DustParticles = Pool("Dust", dust);
        effects->SuccessParticles = Pool("Success", success);
        world.EndBatch();
        Frames(1);
        return effects;
    }
    // The expected world position of a burst: the point BurstDepth along the ray through the
    // screen point.
    static Vector3 BurstPoint(engine::Camera* cam, float x, float y) {
        return cam->ScreenPointToRay({x, y, 0}).GetPoint(EffectsController::BurstDepth);
    }
    static GameObject* Child(const engine::Ref<GameObject>& pool, int i) {
        return pool->transform()->GetChild(i)->gameObject();
    }
};

TEST_F(Effects, SixTapsOnFiveBurstsReuseTheFirst) {
    EffectsController* effects = Controller(5, 2, 1);
    // The x values run 100, 300, 500, 700, 900, 1100, so the sixth call replaces the 100 of burst
    // 0. The z of 99 must not matter, as the expected point is computed with z 0.
    for (int i = 0; i < 6; ++i) effects->ShowTapParticles({100.0f + 200.0f * static_cast<float>(i), 500.0f, 99.0f});
    const float firstX[] = {1100, 300, 500, 700, 900}; // the sixth tap took burst 0
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* burst = Child(effects->TapParticles, i);
        EXPECT_TRUE(burst->activeSelf());
        EXPECT_NEAR((burst->transform()->position() - BurstPoint(camera, firstX[i], 500)).magnitude(), 0.0f, 1e-3f);
    }
    // A reactivated particle system needs a frame to emit before its particles can be counted.
    Frames(1);
    EXPECT_GT(Child(effects->TapParticles, 0)->GetComponent<engine::ParticleSystem>()->particleCount(), 0)
        << "reactivating restarts the burst";
    EXPECT_FALSE(Child(effects->DustParticles, 0)->activeSelf()) << "pools are separate";
}

TEST_F(Effects, EachPoolWrapsAtItsOwnSize) {
    struct Case {
        const char* pool;
        void (EffectsController::*show)(Vector3);
        int size;
    };
    const Case cases[] = {{"tap", &EffectsController::ShowTapParticles, 3},
                          {"dust", &EffectsController::ShowSmokeParticles, 2},
                          {"success", &EffectsController::ShowSuccessParticles, 1}};
    EffectsController* effects = Controller(3, 2, 1);
    // Listed in the same order as the cases, because one index picks both the call and the pool to
    // check.
    const engine::Ref<GameObject>* pools[] = {&effects->TapParticles, &effects->DustParticles,
                                              &effects->SuccessParticles};
    for (std::size_t k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.pool);
        // Each call uses a different y, so the position tells which call placed the burst. For the
        // tap pool of 3, y runs 100, 150, 200, 250, and child 0 must end at 250.
        for (int i = 0; i <= c.size; ++i) (effects->*c.show)({960, 100.0f + 50.0f * static_cast<float>(i), 0});
        // size + 1 bursts: the last one landed on child 0 again.
        EXPECT_NEAR((Child(*pools[k], 0)->transform()->position() -
                     BurstPoint(camera, 960, 100.0f + 50.0f * static_cast<float>(c.size)))
                        .magnitude(),
                    0.0f, 1e-3f);
    }
}

TEST_F(Effects, EmptyOrMissingPoolIsLoggedAndSkippedAtRunTime) {
    // Tap has a pool object without children and Dust has no pool at all; both must give the same
    // kind of message.
    EffectsController* effects = Controller(0, 1, 1);
    effects->DustParticles = nullptr;
    engine::LogCapture log;
    effects->ShowTapParticles({960, 540, 0});
    effects->ShowSmokeParticles({960, 540, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[EffectsController] TapParticles has no bursts; none shown"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[EffectsController] DustParticles has no bursts; none shown"));
    // A filled pool must still work after the two failed calls.
    effects->ShowSuccessParticles({960, 540, 0});
    EXPECT_TRUE(Child(effects->SuccessParticles, 0)->activeSelf());
}

TEST_F(Effects, SceneFileWithAnEmptyPoolFailsToLoad) {
    // The scene text names the component by this string, so the type has to be registered before
    // loading.
    engine::ComponentRegistry::Register<EffectsController>("EffectsController");
    struct Case {
        const char* name;
        const char* successChildren;
        const char* error;
    };
    // Both rows leave DustParticles null, and the first still loads: a missing pool is accepted in
    // a scene file, while one without children is refused.
    const Case cases[] = {
        {"every pool has bursts", R"([{"name": "S0"}])", ""},
        {"an empty success pool", "[]",
         "fx.json: object 'Effects', component EffectsController, field 'SuccessParticles': \"Success\" has no "
         "bursts (children)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = R"({"objects": [
            {"name": "Effects", "components": [{"type": "EffectsController", "fields": {
                "TapParticles": "Tap", "DustParticles": null, "SuccessParticles": "Success"}}]},
            {"name": "Tap", "children": [{"name": "T0"}]},
            {"name": "Success", "children": )" + std::string(c.successChildren) + "}]}";
        engine::Scene* scene = world.CreateScene(std::string("Fx ") + c.name);
        engine::LogCapture log;
        bool ok = engine::SceneLoader::LoadInto(scene, engine::Json::parse(text), "fx.json");
        EXPECT_EQ(ok, std::string(c.error).empty());
        if (!ok) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << log.Records()[0].message;
        }
    }
}

} // namespace
