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

std::optional<float> Collider2D::Intersect(const Ray& ray) const {
    const Transform* t = transform();
    Vector3 normal = t->forward();
    float along = Vector3::Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return std::nullopt; // seen edge-on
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
