/*
 * Ties a collider to the current world's simulation: enabling registers it, disabling removes it,
 * and setters request a rebuild.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::PhysicsWorld;

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    // Skips a collider the simulation does not hold, so that Get() does not create physics just to
    // remove nothing.
    if (slot != UINT32_MAX || body) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value) {
    if (triggerFlag == value) return;
    triggerFlag = value;
    ShapeChanged();
}

void Collider::SetMaterial(PhysicMaterial* value) {
    surface = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
    centerOffset = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // With no body there is nothing in the simulation to rebuild.
    if (body) PhysicsWorld::Get().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const { return body ? body->rb : nullptr; }

} // namespace engine
