#pragma once
#include <cstdint>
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
    /// Half the size of a local rectangle around `offset` holding the area.
    virtual Vector2 localHalfExtents() const = 0;

private:
    /// A world sphere holding the area, kept while its transforms stand
    /// still: a finger's ray that passes outside it needs no exact test.
    struct Bound {
        bool valid = false;
        std::uint64_t seen = 0; // Transform::changeCount() when measured
        Vector2 offset, half;
        Vector3 center;
        float radius = 0; // negative: sheared, always tested exactly
    };
    const Bound& WorldBound() const;
    mutable Bound bound;
};

class BoxCollider2D : public Collider2D {
public:
    static void Fields(FieldTable<BoxCollider2D>& t);
    Vector2 size{1, 1};
    bool ContainsLocal(const Vector2& local) const override;
    Vector2 localHalfExtents() const override { return size * 0.5f; }
};

class CircleCollider2D : public Collider2D {
public:
    static void Fields(FieldTable<CircleCollider2D>& t);
    float radius = 0.5f;
    bool ContainsLocal(const Vector2& local) const override;
    Vector2 localHalfExtents() const override { return {radius, radius}; }
};

} // namespace engine
