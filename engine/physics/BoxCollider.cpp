/*
 * Stores a box's full edge lengths, requests a rebuild when they change, and describes the shape.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& value) {
    edges = value;
    ShapeChanged();
}

Collider::ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = edges;
    return d;
}

} // namespace engine
