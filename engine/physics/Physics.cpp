/*
 * Static front of the physics: calls are forwarded to the PhysicsWorld of the current world, so
 * settings and results belong to that world alone. Get() makes the simulation on first use, so
 * even a query can create it.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

// The hit keeps a raw pointer, so ask only while the collider is alive; an empty hit gives null.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& value) { PhysicsWorld::Get().SetGravity(value); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // LayersCollide indexes and shifts without a check, so bad layers must stop here; they count
    // as not ignored.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // A span of length 1 over the caller's hit turns the many-hit query into a nearest-hit one.
    return PhysicsWorld::Get().Raycast(ray, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask) > 0;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
    return PhysicsWorld::Get().Raycast(ray, hits, maxDistance, layerMask);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, results, layerMask);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask) {
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, results, layerMask);
}

// Gives the check of resting bodies a budget as long as their whole list, so none waits for a
// later step.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

int Physics::awakeBodyCount() { return PhysicsWorld::Get().AwakeCount(); }

} // namespace engine
