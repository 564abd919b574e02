/*
 * Keeps a capsule's dimensions and axis; an accepted setter call ends in ShapeChanged, and
 * Describe hands out the current values.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    capRadius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    totalHeight = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Debug::LogError("CapsuleCollider: direction must be 0, 1 or 2, not " + std::to_string(value));
        return;
    }
    axis = value;
    ShapeChanged();
}

Collider::ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = capRadius;
    d.height = totalHeight;
    // The field table binds to axis directly, without SetDirection's range check, so a loaded 7
    // becomes 2 here.
    d.direction = std::clamp(axis, 0, 2);
    return d;
}

} // namespace engine
