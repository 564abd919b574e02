/*
 * Spawns, moves and draws particles that live in one packed pool, where the first `alive` entries
 * are the living ones. Each Update first ages and moves those, then emits for the stretch of the
 * cycle clock that the frame covers; EmitOver turns that stretch into burst and rate counts, and
 * Emit fills free slots through SpawnOne. CollectMany later turns each living particle into a
 * camera-facing quad. Reserve has to size the pool before anything spawns, which is why Play and
 * Emit both call it.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float Gravity = 9.81f;
constexpr float SoftDotShape = 3.0f; // the sprite shader's soft dot
constexpr int MaxCyclesPerStep = 8; // a long stall never loops forever

// `t` is not clamped here, so callers keep it within 0 to 1.
Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// Equal ends return without touching Random, so a constant uses up no number of the seeded
// sequence.
float ParticleRange::Draw() const { return min == max ? min : Random::Range(min, max); }

// One random number serves all four channels, so the result lies on the straight blend between the
// two colours.
Color ParticleColorRange::Draw() const { return min == max ? min : LerpColor(min, max, Random::value()); }

// A plain number sets both ends. An object must hold both keys; if "max" then fails to read,
// `out.min` has already been overwritten.
bool FieldCodec<ParticleRange>::Read(const Json& v, ParticleRange& out, FieldReadContext& ctx, std::string& error) {
    if (v.is_number()) {
        out = ParticleRange(v.get<float>());
        return true;
    }
    if (!v.is_object() || !v.contains("min") || !v.contains("max"))
        return error = field_detail::Expected("a number or {\"min\", \"max\"}", v), false;
    return FieldCodec<float>::Read(v["min"], out.min, ctx, error) && FieldCodec<float>::Read(v["max"], out.max, ctx, error);
}

Json FieldCodec<ParticleRange>::Write(const ParticleRange& value, FieldWriteContext&) {
    // Equal ends collapse to a single number, so {"min": 3, "max": 3} is written back as 3, which
    // Read accepts as the same range.
    if (value.min == value.max) return field_detail::Number(value.min);
    return Json{{"min", field_detail::Number(value.min)}, {"max", field_detail::Number(value.max)}};
}

bool FieldCodec<ParticleColorRange>::Read(const Json& v, ParticleColorRange& out, FieldReadContext& ctx,
                                          std::string& error) {
    // Only an object with both keys counts as a range. Everything else goes to the Color codec,
    // which also supplies the error for a malformed value.
    if (v.is_object() && v.contains("min") && v.contains("max"))
        return FieldCodec<Color>::Read(v["min"], out.min, ctx, error) &&
               FieldCodec<Color>::Read(v["max"], out.max, ctx, error);
    // Read into a temporary so that a failed read leaves `out` as it was.
    Color c;
    if (!FieldCodec<Color>::Read(v, c, ctx, error)) return false;
    out = ParticleColorRange(c);
    return true;
}

Json FieldCodec<ParticleColorRange>::Write(const ParticleColorRange& value, FieldWriteContext& ctx) {
    if (value.min == value.max) return FieldCodec<Color>::Write(value.min, ctx);
    return Json{{"min", FieldCodec<Color>::Write(value.min, ctx)}, {"max", FieldCodec<Color>::Write(value.max, ctx)}};
}

void ParticleBurst::Fields(FieldTable<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}

void ParticleShape::Fields(FieldTable<ParticleShape>& t) {
    t.Field("type", &ParticleShape::type);
    t.Field("radius", &ParticleShape::radius);
    t.Field("angle", &ParticleShape::angle);
}

void ParticleSizeOverLifetime::Fields(FieldTable<ParticleSizeOverLifetime>& t) {
    t.Field("start", &ParticleSizeOverLifetime::start);
    t.Field("end", &ParticleSizeOverLifetime::end);
}

void ParticleColorOverLifetime::Fields(FieldTable<ParticleColorOverLifetime>& t) {
    t.Field("start", &ParticleColorOverLifetime::start);
    t.Field("end", &ParticleColorOverLifetime::end);
}

void ParticleSystem::Fields(FieldTable<ParticleSystem>& t) {
    t.Inherit<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.State("isPlaying", &ParticleSystem::playing);
    t.State("particleCount", &ParticleSystem::alive);
    t.State("time", &ParticleSystem::clock);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
}

// Brings the pool to maxParticles, with a negative value counting as 0. Shrinking drops the
// particles in the highest slots: going from 1000 to 100 with 250 alive leaves 100. A resize can
// move the storage, so pointers taken from particles() before it must not be kept.
void ParticleSystem::Reserve() {
    const auto wanted = static_cast<std::size_t>(std::max(0, maxParticles));
    if (pool.size() != wanted) pool.resize(wanted);
    alive = std::min(alive, static_cast<int>(wanted));
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!playOnAwake) return;
    // Coming back to life starts the effect over.
    Clear();
    // Play returns at once while `playing` is set, so it is cleared first to force a restart from
    // time 0.
    playing = false;
    Play();
}

// Living particles are kept; only the clock and the emission state start over. A one-shot whose
// last particles are still flying counts as playing, so calling this then does nothing.
void ParticleSystem::Play() {
    if (playing) return;
    Reserve();
    playing = true;
    emitting = true;
    clock = 0.0f;
    rateCarry = 0.0f;
    fresh = true;
}

void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

// Only the count is reset. The slots keep their old contents until SpawnOne overwrites them.
void ParticleSystem::Clear() { alive = 0; }

// Particles that find no free slot are dropped, not queued for later. EmitOver calls this on every
// emitting step, even with 0, so a changed maxParticles takes effect there.
void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count && alive < static_cast<int>(pool.size()); ++i) SpawnOne();
}

// Needs a free slot, which Emit checks before each call. The order of the random draws (shape,
// speed, lifetime, size, colour) is part of the result: reordering them changes what a given seed
// produces.
void ParticleSystem::SpawnOne() {
    Vector3 position, direction;
    switch (shape.type) {
    case ParticleShapeType::Sphere:
        direction = Random::onUnitSphere();
        // The distance is scaled linearly, not by volume, so starting points crowd towards the
        // centre.
        position = direction * (shape.radius * Random::value());
        break;
    case ParticleShapeType::Cone: {
        const Vector2 p = Random::insideUnitCircle();
        // The clamp stops short of 90 degrees, where the tangent grows without bound. The same
        // disc point sets both start and tilt: with angle 25 the tangent is about 0.466, so a
        // particle on the rim leaves 25 degrees off the axis and one at the centre flies straight
        // along +z.
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        position = Vector3(p.x, p.y, 0.0f) * shape.radius;
        direction = Vector3(p.x * spread, p.y * spread, 1.0f).normalized();
        break;
    }
    case ParticleShapeType::Circle: {
        const float angle = Random::value() * 2.0f * Mathf::PI;
        direction = {std::cos(angle), std::sin(angle), 0.0f};
        position = direction * (shape.radius * Random::value());
        break;
    }
    }
    Particle& p = pool[static_cast<std::size_t>(alive++)];
    const float speed = startSpeed.Draw();
    // World particles are converted once, at birth, and stay behind when the object moves. Local
    // ones keep local values and follow it through WorldPosition.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // The floor keeps CollectMany from dividing by zero when it computes age / lifetime.
    p.lifetime = std::max(startLifetime.Draw(), 1e-4f);
    p.size = startSize.Draw();
    p.color = startColor.Draw();
    p.age = 0.0f;
}

// Runs whether the system is playing or not, so particles left after Stop still age and die.
void ParticleSystem::Simulate(float dt) {
    if (alive == 0) return;
    Vector3 gravity = Vector3(0.0f, -Gravity * gravityModifier, 0.0f);
    // Gravity points down in the world, so it is turned into the object's axes when particles are
    // stored in local space.
    if (simulationSpace == ParticleSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // `i` advances only past survivors. After a removal the same slot holds the former last
    // particle, which still needs its own step.
    for (int i = 0; i < alive;) {
        Particle& p = pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool[static_cast<std::size_t>(--alive)]; // order does not matter: keep the pool packed
            continue;
        }
        // Velocity is updated before position, so the move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

// Covers the stretch after `from` up to and including `to`, so a burst on the border of two steps
// fires once: one at 0.5 belongs to 0.4–0.5, not to 0.5–0.6. `includeStart` admits bursts at the
// very start of a cycle, which no earlier stretch has covered.
void ParticleSystem::EmitOver(float from, float to, bool includeStart) {
    for (const ParticleBurst& b : bursts)
        if ((b.time > from || (includeStart && b.time == from)) && b.time <= to && b.time < duration) Emit(b.count);
    // The fraction is carried to later steps so that low rates still emit. At rate 10 and steps of
    // 0.016 s each adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
    rateCarry += std::max(0.0f, rateOverTime) * (to - from);
    const int whole = static_cast<int>(rateCarry);
    rateCarry -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // Moving comes before emitting, so new particles are first drawn at their birth position with
    // age 0.
    Simulate(dt);
    if (!playing) return;
    if (emitting) {
        const float length = std::max(duration, 1e-3f);
        float left = dt;
        // Splits the frame at cycle ends. With duration 5, clock 4.9 and a frame of 0.3 s, it
        // emits over 4.9–5.0, wraps, then emits over 0–0.2. Time left after the last allowed cycle
        // is dropped: a 0.1 s loop in a 1 s frame emits for 0.8 s.
        for (int cycle = 0; cycle < MaxCyclesPerStep; ++cycle) {
            const float end = std::min(clock + left, length);
            EmitOver(clock, end, fresh);
            fresh = false;
            left -= end - clock;
            clock = end;
            if (clock < length) break;
            if (!loop) {
                emitting = false;
                break;
            }
            clock = 0.0f;
            fresh = true;
            // When the frame ends exactly on the wrap, `fresh` stays set and the next Update fires
            // the bursts at time 0.
            if (left <= 0.0f) break;
        }
    }
    // A finished one-shot stops playing once its last particle is gone.
    if (!emitting && alive == 0) playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform()->TransformPoint(p.position);
}

// One system yields many items, so the single-item path reports nothing and CollectMany does the
// drawing.
bool ParticleSystem::Collect(const CameraView&, DrawItem&) const { return false; }

bool ParticleSystem::CollectMany(const CameraView& view, std::vector<DrawItem>& out) const {
    const Mesh* quad = Mesh::Builtin(PrimitiveMesh::Quad);
    const Color tint = drawMaterial().drawColor();
    // Only the x scale is used, so dots stay round under uneven scaling. World particles ignore
    // the object's scale.
    const float scale = simulationSpace == ParticleSpace::Local ? transform()->lossyScale().x : 1.0f;
    for (int i = 0; i < alive; ++i) {
        const Particle& p = pool[static_cast<std::size_t>(i)];
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        // Size 2, scale 1.5 and a multiplier going from 1 to 0 give 2 × 1.5 × 0.5 = 1.5 at half
        // life. The absolute value lets negative factors still draw; a size of zero is skipped.
        const float size = std::fabs(p.size * scale * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t));
        if (size <= 0.0f) continue;
        DrawItem item;
        item.mesh = quad;
        // The camera's own rotation is used for the quad, which keeps it parallel to the view.
        item.model = Matrix4x4::TRS(WorldPosition(p), view.rotation, {size, size, 1.0f});
        item.color = tint * p.color * LerpColor(colorOverLifetime.start, colorOverLifetime.end, t);
        item.params = {SoftDotShape, 0.0f, size, size};
        item.lit = false;
        item.transparent = true;
        item.cull = CullMode::None;
        item.sortingOrder = sortingOrder;
        out.push_back(item);
    }
    return true;
}

} // namespace engine
