/*
 * Runs particle systems for set amounts of time and checks how many particles live, where they are
 * and whether the system still plays. Make builds a system that emits nothing, with long-lived,
 * motionless particles, so each test sees only the effects it switches on. Counts follow from
 * bursts, rate, lifetime and cap, and positions are compared in world space whichever space the
 * system simulates in. Where a test loops over cases, each pass destroys its system, since the
 * World lasts for the whole test.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"

using namespace engine;

namespace {

/// A fresh world per case; systems are set up while inactive so playOnAwake
/// starts them with the settings of the case.
class Particles : public ::testing::Test {
protected:
    // The neutral values are set before `setUp` runs, so a case can override any of them. A
    // lifetime of 10 s outlasts the runs here, so by default no count drops because particles
    // died.
    template <class F>
    ParticleSystem* Make(F&& setUp, Vector3 at = {}) {
        GameObject* go = GameObject::Create("Fx");
        go->transform()->SetPosition(at);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 10.0f;
        ps->startSpeed = 0.0f;
        setUp(*ps);
        go->SetActive(true);
        return ps;
    }
    static void Seconds(float s) { FrameLoop::RunSeconds(s); }
    // A particle's stored position may be relative to the emitter, so it is converted with
    // WorldPosition.
    static std::vector<Vector3> Positions(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (int i = 0; i < ps.particleCount(); ++i) out.push_back(ps.WorldPosition(ps.particles()[i]));
        return out;
    }

    World world;
};

TEST_F(Particles, ABurstEmitsItsCountAtItsTime) {
    struct Case {
        float at;
        int count;
    };
    for (const Case c : {Case{0.0f, 1}, Case{0.0f, 25}, Case{0.5f, 7}}) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.count));
        ParticleSystem* ps = Make([&](ParticleSystem& p) { p.bursts = {{c.at, c.count}}; });
        FrameLoop::Run(1);
        // After one frame only the bursts at 0 have fired; the one at 0.5 s is still to come.
        EXPECT_EQ(ps->particleCount(), c.at == 0.0f ? c.count : 0);
        Seconds(0.6f);
        EXPECT_EQ(ps->particleCount(), c.count) << "once only";
        Object::DestroyImmediate(ps->gameObject());
    }
}

// 2.5 s of 1 s cycles pass the burst at 0, 1 and 2 s, which makes 3 × 3 = 9. The one-shot stops
// emitting after its first cycle but still counts as playing, because its three particles live for
// 10 s.
TEST_F(Particles, ALoopFiresItsBurstsEveryCycleAOneShotOnce) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "one shot");
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.duration = 1.0f;
            p.loop = loop;
            p.bursts = {{0.0f, 3}};
        });
        Seconds(2.5f);
        EXPECT_EQ(ps->particleCount(), loop ? 9 : 3);
        EXPECT_EQ(ps->isEmitting(), loop);
        EXPECT_TRUE(ps->isPlaying()) << "a one-shot plays on while its particles live";
        Object::DestroyImmediate(ps->gameObject());
    }
}

// At 60 frames a second, 7.5 per second is one particle in 8 frames, so the fraction of a particle
// must carry over between frames. Two seconds give 60 and 15, give or take one at the edge.
TEST_F(Particles, RateOverTimeEmitsAboutRateTimesSeconds) {
    for (const float rate : {30.0f, 7.5f}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) { p.rateOverTime = rate; });
        Seconds(2.0f);
        EXPECT_NEAR(ps->particleCount(), rate * 2.0f, 1.0f) << rate;
        Object::DestroyImmediate(ps->gameObject());
    }
}

// Emission ends at 0.2 s, but the ten particles live until 0.5 s: all are there at 0.45 s and none
// at 0.55 s. Only with the last one gone does the system stop playing.
TEST_F(Particles, ParticlesDieAtTheirLifetimeAndAOneShotThenStops) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = 0.5f;
        p.duration = 0.2f;
        p.loop = false;
        p.bursts = {{0.0f, 10}};
    });
    Seconds(0.45f);
    EXPECT_EQ(ps->particleCount(), 10);
    Seconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, RandomLifetimesStayInTheirRange) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = ParticleRange(0.5f, 1.0f);
        p.bursts = {{0.0f, 200}};
    });
    FrameLoop::Run(1);
    // The start values lie outside the range on the opposite sides, so the first particle replaces
    // both.
    float lo = 10.0f, hi = 0.0f;
    for (int i = 0; i < ps->particleCount(); ++i) {
        lo = std::fmin(lo, ps->particles()[i].lifetime);
        hi = std::fmax(hi, ps->particles()[i].lifetime);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.3f) << "drawn, not constant";
    // Just over the longest possible lifetime, so even a particle that drew 1.0 is gone.
    Seconds(1.01f);
    EXPECT_EQ(ps->particleCount(), 0);
}

// 100 per second for 0.5 s gives about 50, none of them older than the 1 s lifetime. After Stop
// the system no longer counts as playing even though particles are alive, unlike a one-shot that
// runs out by itself.
TEST_F(Particles, StopEndsEmissionAndTheAliveOnesLiveOut) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 100.0f;
        p.startLifetime = 1.0f;
    });
    Seconds(0.5f);
    const int before = ps->particleCount();
    ASSERT_GT(before, 40);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    FrameLoop::Run(1);
    EXPECT_EQ(ps->particleCount(), before) << "none new, none killed early";
    Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Seconds(0.5f);
    EXPECT_NEAR(ps->particleCount(), 50, 1) << "plays again";
}

// The cap holds for bursts, the rate and Emit alike. No particle dies within the second, so the 20
// are the first ones and not replacements.
TEST_F(Particles, MaxParticlesCaps) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.maxParticles = 20;
        p.bursts = {{0.0f, 100}};
        p.rateOverTime = 50.0f;
    });
    FrameLoop::Run(1);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Emit(5);
    Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

// The second case turns the emitter upside down and simulates in its local space, so gravity must
// be converted into that space; applied unconverted, it would move the particle up by 4.9 instead
// of down.
TEST_F(Particles, GravityPullsDownInWorldSpaceHoweverTheEmitterTurns) {
    struct Case {
        float modifier;
        Vector3 euler;
        ParticleSpace space;
    };
    const Case cases[] = {{1.0f, {}, ParticleSpace::World},
                          {1.0f, {0, 0, 180}, ParticleSpace::Local},
                          {0.0f, {}, ParticleSpace::World}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifier);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.gravityModifier = c.modifier;
            p.simulationSpace = c.space;
            // With no radius the particle starts exactly at the emitter, so its end position is
            // its displacement.
            p.shape.radius = 0.0f;
        });
        ps->transform()->SetEulerAngles(c.euler);
        ps->Emit(1);
        Seconds(1.0f);
        const Vector3 at = ps->WorldPosition(ps->particles()[0]);
        if (c.modifier == 0.0f) {
            EXPECT_NEAR(at.y, 0.0f, 1e-5f);
        } else {
            // Steps of 1/60 s miss the exact 4.905 by about 9.81 / 120 ≈ 0.08, which the tolerance
            // covers.
            EXPECT_NEAR(at.y, -0.5f * 9.81f, 0.15f); // ½gt², to the step's error
        }
        EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    const auto run = [&](std::uint64_t seed) {
        // The generator is shared, so it is seeded again before each run; otherwise the second run
        // would go on from where the first left off.
        Random::InitState(seed);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.rateOverTime = 50.0f;
            p.startSpeed = ParticleRange(1.0f, 3.0f);
        });
        Seconds(0.5f);
        std::vector<Vector3> out = Positions(*ps);
        Object::DestroyImmediate(ps->gameObject());
        return out;
    };
    const std::vector<Vector3> a = run(7), b = run(7), c = run(8);
    // 50 per second for 0.5 s. Fixing the size also keeps two empty lists from passing as equal.
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The particle is emitted at x = 1 and the emitter then moves to x = 5. World space leaves the
// particle at 1, local space carries it to 5. With no speed and no radius the positions can be
// compared exactly.
TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    for (const ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.simulationSpace = space;
            p.shape.radius = 0.0f;
        }, {1, 2, 3});
        ps->Emit(1);
        ps->transform()->SetPosition({5, 2, 3});
        FrameLoop::Run(1);
        const Vector3 expected = space == ParticleSpace::World ? Vector3{1, 2, 3} : Vector3{5, 2, 3};
        EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), expected);
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(Particles, ShapesSendParticlesOutward) {
    struct Case {
        ParticleShapeType type;
        float angle;
    };
    for (const Case c : {Case{ParticleShapeType::Sphere, 0}, Case{ParticleShapeType::Cone, 30},
                         Case{ParticleShapeType::Circle, 0}}) {
        SCOPED_TRACE(EnumName(c.type));
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.shape = {c.type, 0.5f, c.angle};
            p.startSpeed = 2.0f;
        });
        // No frame runs after this, so the loop sees positions and velocities as they were at
        // emission.
        ps->Emit(100);
        for (int i = 0; i < ps->particleCount(); ++i) {
            const ParticleSystem::Particle& p = ps->particles()[i];
            EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
            EXPECT_LE(p.position.magnitude(), 0.5f + 1e-4f);
            switch (c.type) {
            case ParticleShapeType::Sphere:
                // A dot product of zero or more means the velocity doesn't point back towards the
                // centre; the small margin allows for rounding.
                EXPECT_GE(Vector3::Dot(p.position, p.velocity), -1e-5f);
                break;
            case ParticleShapeType::Cone:
                // A cone emits from a flat disc at z = 0 and spreads around forward by at most its
                // angle.
                EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
                EXPECT_LE(Vector3::Angle(Vector3::forward(), p.velocity), c.angle + 0.01f);
                break;
            case ParticleShapeType::Circle:
                EXPECT_NEAR(p.velocity.z, 0.0f, 1e-6f);
                EXPECT_GE(Vector3::Dot(p.position, p.velocity), -1e-5f);
                break;
            }
        }
        Object::DestroyImmediate(ps->gameObject());
    }
}

// The time is already past the burst at 0, so the five particles at the end can only come from a
// restart. Deactivating also discards the old ones, or the count would be ten.
TEST_F(Particles, ReactivationStartsOverFromTimeZero) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 1.0f;
        p.bursts = {{0.0f, 5}};
    });
    Seconds(0.5f);
    ASSERT_EQ(ps->particleCount(), 5);
    ASSERT_GT(ps->time(), 0.4f);
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->time(), 0.0f);
    EXPECT_TRUE(ps->isPlaying());
    FrameLoop::Run(1);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, WithoutPlayOnAwakeNothingEmitsUntilPlay) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 60.0f;
    });
    Seconds(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Seconds(0.5f);
    // 60 per second for the 0.5 s since Play gives 30. Had the time before Play been made up for,
    // it would be 60.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
}

// Stands in for the context that field reading requires. A range refers to no objects, so every
// lookup fails with an error and deferred work is dropped.
class NoReferences : public FieldReadContext {
public:
    Object* FindReferenced(const Json&, std::string& error) override { return error = "none", nullptr; }
    void Later(std::function<bool(std::string&)>) override {}
};

TEST_F(Particles, RangesReadAsANumberOrMinAndMax) {
    struct Case {
        const char* json;
        bool ok;
        float min, max;
    };
    // A single number sets both ends of the range. An object must give both `min` and `max`, and
    // text is refused; the zeros in the refused cases are never compared.
    const Case cases[] = {{"2.5", true, 2.5f, 2.5f},
                          {R"({"min": 1, "max": 3})", true, 1.0f, 3.0f},
                          {R"({"min": 1})", false, 0, 0},
                          {R"("fast")", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ParticleRange r;
        NoReferences ctx;
        std::string error;
        EXPECT_EQ(FieldCodec<ParticleRange>::Read(Json::parse(c.json), r, ctx, error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
    }
}

} // namespace
