/*
 * Holds a sphere's radius and describes its shape; SetRadius stores the new value before calling
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
    sphereRadius = value;
    ShapeChanged();
}

Collider::ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = sphereRadius;
    return d;
}

} // namespace engine
