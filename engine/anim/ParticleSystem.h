#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A number drawn at random from [min, max] for each particle; a constant
/// when both are equal. Data files give a number or {"min": a, "max": b}.
struct ParticleRange {
    float min = 0.0f, max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float constant) : min(constant), max(constant) {} // NOLINT: a constant reads as a number
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Draw() const;
};

/// A colour drawn at random between two colours; a constant when equal.
struct ParticleColorRange {
    Color min = Color::white(), max = Color::white();
    ParticleColorRange() = default;
    ParticleColorRange(Color constant) : min(constant), max(constant) {} // NOLINT
    ParticleColorRange(Color a, Color b) : min(a), max(b) {}
    Color Draw() const;
};

template <>
struct FieldCodec<ParticleRange> {
    static bool Read(const Json& v, ParticleRange& out, FieldReadContext& ctx, std::string& error);
    static Json Write(const ParticleRange& value, FieldWriteContext& ctx);
    static void Copy(const ParticleRange& from, ParticleRange& to, FieldCopyContext&) { to = from; }
};
template <>
struct FieldCodec<ParticleColorRange> {
    static bool Read(const Json& v, ParticleColorRange& out, FieldReadContext& ctx, std::string& error);
    static Json Write(const ParticleColorRange& value, FieldWriteContext& ctx);
    static void Copy(const ParticleColorRange& from, ParticleColorRange& to, FieldCopyContext&) { to = from; }
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Fields(FieldTable<ParticleBurst>& t);
};

enum class ParticleShapeType { Sphere, Cone, Circle };
constexpr auto EnumTable(ParticleShapeType) {
    return std::array{std::pair{ParticleShapeType::Sphere, "Sphere"}, std::pair{ParticleShapeType::Cone, "Cone"},
                      std::pair{ParticleShapeType::Circle, "Circle"}};
}

/// Where particles start and which way they fly: out of a sphere, up a cone
/// along local +z (spreading by `angle` degrees), or out of a circle in the
/// local xy plane.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Sphere;
    float radius = 1.0f;
    float angle = 25.0f;
    static void Fields(FieldTable<ParticleShape>& t);
};

enum class ParticleSpace { Local, World };
constexpr auto EnumTable(ParticleSpace) {
    return std::array{std::pair{ParticleSpace::Local, "Local"}, std::pair{ParticleSpace::World, "World"}};
}

/// Multipliers from birth to death, linear in between.
struct ParticleSizeOverLifetime {
    float start = 1.0f, end = 1.0f;
    static void Fields(FieldTable<ParticleSizeOverLifetime>& t);
};
struct ParticleColorOverLifetime {
    Color start = Color::white(), end = Color::white();
    static void Fields(FieldTable<ParticleColorOverLifetime>& t);
};

/// CPU particles drawn as soft round dots facing the camera, after the
/// opaque world. The pool holds maxParticles and is not reallocated while
/// that stays the same; every random draw comes from the seeded Random.
class ParticleSystem : public Renderer {
public:
    static void Fields(FieldTable<ParticleSystem>& t);

    struct Particle {
        Vector3 position; ///< in the simulation space
        Vector3 velocity;
        Color color;
        float size = 0.0f;
        float lifetime = 1.0f;
        float age = 0.0f;
    };

    // Main
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    ParticleColorRange startColor;
    float gravityModifier = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // Emission
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleColorOverLifetime colorOverLifetime;

    /// From time 0 unless already playing.
    void Play();
    /// Stops emitting; the particles alive live out their lifetime.
    void Stop();
    /// Emits now, whether playing or not (up to maxParticles).
    void Emit(int count);
    /// Removes every particle.
    void Clear();

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && emitting; }
    int particleCount() const { return alive; }
    /// Seconds into the current cycle of `duration`.
    float time() const { return clock; }
    /// The alive particles, in the simulation space.
    const Particle* particles() const { return pool.data(); }
    /// A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool Collect(const CameraView& view, DrawItem& out) const override;
    bool CollectMany(const CameraView& view, std::vector<DrawItem>& out) const override;

private:
    void Reserve();
    void Simulate(float dt);
    void EmitOver(float from, float to, bool includeStart);
    void SpawnOne();

    std::vector<Particle> pool;
    int alive = 0;
    float clock = 0.0f;
    float rateCarry = 0.0f;
    bool playing = false;
    bool emitting = false;
    bool fresh = false; // the next step includes time 0 for bursts
};

} // namespace engine
