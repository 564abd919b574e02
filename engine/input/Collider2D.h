#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A flat touch area in its object's local x–y plane. 2D colliders take part
/// in no physics: they only tell the event system what a finger touches.
class Collider2D : public Component {
public:
    static void Fields(FieldTable<Collider2D>& t);

    Vector2 offset; ///< centre in the object's local plane

    void OnEnable() override;
    void OnDisable() override;

    /// Where the ray crosses the area, as the distance along the ray.
    std::optional<float> Intersect(const Ray& ray) const;
    /// The area's centre in world space.
    Vector3 worldCenter() const;
    /// Whether a point of the object's local plane lies inside the area.
    virtual bool ContainsLocal(const Vector2& local) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    static void Fields(FieldTable<BoxCollider2D>& t);
    Vector2 size{1, 1};
    bool ContainsLocal(const Vector2& local) const override;
};

class CircleCollider2D : public Collider2D {
public:
    static void Fields(FieldTable<CircleCollider2D>& t);
    float radius = 0.5f;
    bool ContainsLocal(const Vector2& local) const override;
};

} // namespace engine
