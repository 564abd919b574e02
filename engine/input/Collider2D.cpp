/*
 * Tests whether a ray touches a flat area on an object, and lists the area with the current event
 * system while it is enabled. Intersect first drops rays that miss a cached world sphere, then
 * meets the ray with the object's plane and passes the local point, taken relative to offset, to
 * the shape's ContainsLocal. The sphere is measured on demand inside const calls, so a query may
 * write to the cache.
 */
#include "engine/input/Collider2D.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"

namespace engine {

void Collider2D::Fields(FieldTable<Collider2D>& t) { t.Field("offset", &Collider2D::offset); }

void BoxCollider2D::Fields(FieldTable<BoxCollider2D>& t) {
    t.Inherit<Collider2D>();
    t.Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Fields(FieldTable<CircleCollider2D>& t) {
    t.Inherit<Collider2D>();
    t.Field("radius", &CircleCollider2D::radius);
}

void Collider2D::OnEnable() { EventSystem::Current().AddTouchArea(this); }
void Collider2D::OnDisable() { EventSystem::Current().RemoveTouchArea(this); }

Vector3 Collider2D::worldCenter() const { return transform()->TransformPoint(Vector3(offset.x, offset.y, 0)); }

const Collider2D::Bound& Collider2D::WorldBound() const {
    const Transform* t = transform();
    const Vector2 half = localHalfExtents();
    const bool same = bound.offset.x == offset.x && bound.offset.y == offset.y && bound.half.x == half.x &&
                      bound.half.y == half.y;
    // Offset and size are plain fields with no setter to clear the cache, so their values are
    // compared on each call; the change counter covers the transform.
    if (bound.valid && same && !t->ChangedSince(bound.seen)) return bound;
    bound.valid = true;
    bound.seen = Transform::changeCount();
    bound.offset = offset;
    bound.half = half;
    bound.center = t->TransformPoint(Vector3(offset.x, offset.y, 0));
    const Vector3 u = t->TransformVector(Vector3::right());
    const Vector3 w = t->TransformVector(Vector3::up());
    const Vector3 n = t->forward();
    // Under a rotated, unevenly scaled parent the local plane may not be the
    // one the exact test meets; such an area is always tested exactly.
    const float um = u.magnitude(), wm = w.magnitude();
    const bool flat = std::fabs(Vector3::Dot(u, n)) <= 1e-4f * um && std::fabs(Vector3::Dot(w, n)) <= 1e-4f * wm;
    // The scaled half extents are added rather than combined as a diagonal, so the corners stay
    // inside even if the two axes are skewed. At unit scale, halves of 3 and 4 give 7, though the
    // corner is only 5 away.
    const float r = um * std::fabs(half.x) + wm * std::fabs(half.y);
    // The small padding absorbs rounding, so the early test does not drop a ray that just touches
    // the edge.
    bound.radius = flat && std::isfinite(r) ? r * 1.001f + 1e-4f : -1.0f;
    return bound;
}

std::optional<float> Collider2D::Intersect(const Ray& ray) const {
    if (const Bound& b = WorldBound(); b.radius >= 0) {
        // Every point of the area lies within the radius of its centre, so a
        // ray passing farther from the centre cannot touch it.
        const float len = ray.direction.magnitude();
        if (len > 0) {
            const Vector3 d = ray.direction / len;
            const Vector3 to = b.center - ray.origin;
            const Vector3 across = to - d * Vector3::Dot(to, d);
            if (across.sqrMagnitude() > b.radius * b.radius) return std::nullopt;
        }
    }
    const Transform* t = transform();
    Vector3 normal = t->forward();
    float along = Vector3::Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return std::nullopt; // seen edge-on
    // This counts multiples of ray.direction, so it is a world length only when the direction has
    // length 1.
    float distance = Vector3::Dot(t->position() - ray.origin, normal) / along;
    if (distance < 0) return std::nullopt;
    Vector3 local = t->InverseTransformPoint(ray.GetPoint(distance));
    if (!ContainsLocal(Vector2(local.x, local.y) - offset)) return std::nullopt;
    return distance;
}

bool BoxCollider2D::ContainsLocal(const Vector2& p) const {
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::ContainsLocal(const Vector2& p) const { return p.sqrMagnitude() <= radius * radius; }

} // namespace engine
