/*
 * Keeps the settings of a rigid body and passes them to its simulated body, if it has one. Without
 * a body, settings and start velocities are just stored, and poses go straight to the transform.
 * With one, setters store the value first and then have PhysicsWorld apply it or rebuild the body.
 * Changes that could set a resting body moving wake it before they touch the Bullet object.
 * MovePosition and MoveRotation only record a target, which the next step carries out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::Body;
using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace {
// False for a missing body as well as for one that is not dynamic, so callers need no null check
// of their own.
bool Simulated(const Body* b) { return b && b->kind == Body::Kind::Dynamic; }
} // namespace

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddRigidbody(this); }

void Rigidbody::OnDisable() {
    if (body) PhysicsWorld::Get().RemoveRigidbody(this);
}

void Rigidbody::SetMass(float value) {
    // Kept above zero because Bullet takes a mass of 0 to mean a static body.
    massKg = std::max(value, 1e-4f);
    if (body) {
        PhysicsWorld::Get().Wake(*body);
        PhysicsWorld::Get().ApplyProperties(*body);
    }
}

void Rigidbody::SetDrag(float value) {
    // Drag only slows motion, so unlike mass or gravity it gives a sleeping body no reason to
    // wake.
    linearDrag = std::max(value, 0.0f);
    if (body) PhysicsWorld::Get().ApplyProperties(*body);
}

void Rigidbody::SetAngularDrag(float value) {
    turnDrag = std::max(value, 0.0f);
    if (body) PhysicsWorld::Get().ApplyProperties(*body);
}

void Rigidbody::SetUseGravity(bool value) {
    gravityOn = value;
    if (body) {
        // Asleep, a body would stay hanging in the air after its gravity came back on.
        PhysicsWorld::Get().Wake(*body);
        PhysicsWorld::Get().ApplyProperties(*body);
    }
}

void Rigidbody::SetIsKinematic(bool value) {
    // A rebuild is only worth doing for a real change.
    if (kinematic == value) return;
    kinematic = value;
    if (body) PhysicsWorld::Get().Rebuild(*body);
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detect == value) return;
    detect = value;
    if (body) PhysicsWorld::Get().Rebuild(*body);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detectionMode = value;
    if (body) PhysicsWorld::Get().ApplyProperties(*body);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    frozen = value;
    if (body) {
        PhysicsWorld::Get().Wake(*body);
        PhysicsWorld::Get().ApplyProperties(*body);
    }
}

void Rigidbody::SetSleepThreshold(float value) {
    sleepSpeed = std::max(value, 0.0f);
    if (body) {
        PhysicsWorld::Get().Wake(*body);
        PhysicsWorld::Get().ApplyProperties(*body);
    }
}

void Rigidbody::SetPushLimit(float speed, bool includingSelf) {
    // Nothing is sent to the body: solveConstraints reads the limit anew in each step. Zero, or a
    // negative value raised to zero, turns it off.
    pushSpeed = std::max(speed, 0.0f);
    pushSelf = includingSelf;
}

Vector3 Rigidbody::velocity() const {
    if (!body) return startVelocity;
    return Simulated(body) ? FromBt(body->object->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!body) {
        startVelocity = value;
        return;
    }
    if (!Simulated(body)) return;
    PhysicsWorld::Get().Wake(*body);
    // Setting a velocity directly bypasses Bullet's axis locks, so the factor is applied here: (2,
    // 3, 4) with a factor of (1, 0, 1) becomes (2, 0, 4).
    body->object->setLinearVelocity(ToBt(value) * body->object->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    if (!body) return startAngularVelocity;
    return Simulated(body) ? FromBt(body->object->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!body) {
        startAngularVelocity = value;
        return;
    }
    if (!Simulated(body)) return;
    PhysicsWorld::Get().Wake(*body);
    body->object->setAngularVelocity(ToBt(value) * body->object->getAngularFactor());
}

Vector3 Rigidbody::position() const {
    // After MovePosition this still gives the old place until a step has applied the move.
    return body ? FromBt(body->object->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return body ? FromBt(body->object->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& value) {
    // Teleport takes a whole pose, so the half that does not change comes from the transform.
    if (body) PhysicsWorld::Get().Teleport(*body, value, transform()->rotation());
    else transform()->SetPosition(value);
}

void Rigidbody::SetRotation(const Quaternion& value) {
    if (body) PhysicsWorld::Get().Teleport(*body, transform()->position(), value);
    else transform()->SetRotation(value);
}

void Rigidbody::MovePosition(const Vector3& target) {
    if (!body) {
        transform()->SetPosition(target);
        return;
    }
    PhysicsWorld::Get().Wake(*body);
    // Starts from a move still waiting, so MovePosition and MoveRotation in the same step add up
    // instead of the second undoing the first. It is read after the wake, which may give a parked
    // body a new pose. In SyncMoving a dynamic body then jumps to the target, while a kinematic
    // one gets a velocity from the move and pushes what it meets.
    const btTransform from = body->hasMove ? body->move : body->object->getWorldTransform();
    body->move = btTransform(from.getRotation(), ToBt(target));
    body->hasMove = true;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    if (!body) {
        transform()->SetRotation(target);
        return;
    }
    PhysicsWorld::Get().Wake(*body);
    const btTransform from = body->hasMove ? body->move : body->object->getWorldTransform();
    body->move = btTransform(ToBt(target.normalized()), from.getOrigin());
    body->hasMove = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Simulated(body)) return;
    PhysicsWorld::Get().Wake(*body);
    btRigidBody& o = *body->object;
    const btVector3 f = ToBt(force);
    // Bullet divides forces and impulses by the mass, so Acceleration multiplies by it first: 2 on
    // a mass of 4 is a force of 8, and 8 / 4 is 2 again. Forces act over the coming step, while
    // the impulse and velocity modes change the speed at once. VelocityChange applies the axis
    // factor itself, because setLinearVelocity does not.
    switch (mode) {
    case ForceMode::Force: o.applyCentralForce(f); break;
    case ForceMode::Acceleration: o.applyCentralForce(f * massKg); break;
    case ForceMode::Impulse: o.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: o.setLinearVelocity(o.getLinearVelocity() + f * o.getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Simulated(body)) return;
    PhysicsWorld::Get().Wake(*body);
    btRigidBody& o = *body->object;
    const btVector3 t = ToBt(torque);
    // The world inertia tensor, for the modes that ignore it.
    const btMatrix3x3& r = o.getWorldTransform().getBasis();
    const btVector3 local = o.getLocalInertia();
    // Turns the diagonal local inertia into world axes as R * diag * R^T. With local (1, 2, 3) and
    // a quarter turn about z, the world diagonal is (2, 1, 3). Acceleration multiplies by it to
    // cancel the inverse inertia Bullet applies.
    const btMatrix3x3 inertia = r.scaled(local) * r.transpose();
    switch (mode) {
    case ForceMode::Force: o.applyTorque(t); break;
    case ForceMode::Acceleration: o.applyTorque(inertia * t); break;
    case ForceMode::Impulse: o.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: o.setAngularVelocity(o.getAngularVelocity() + t * o.getAngularFactor()); break;
    }
}

bool Rigidbody::IsSleeping() const {
    if (!body || body->kind != Body::Kind::Dynamic) return false;
    // Bullet can put a body to sleep before Park moves it to the tree, so either state counts.
    return body->parked || !body->object->isActive();
}

void Rigidbody::WakeUp() {
    if (body) PhysicsWorld::Get().Wake(*body);
}

void Rigidbody::Sleep() {
    if (body) PhysicsWorld::Get().Sleep(*body);
}

} // namespace engine
