#pragma once
#include <array>
#include <span>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One ray hit. `rigidbody` is the body the collider belongs to, or null for
/// a static collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f; ///< metres from the ray's origin
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          ///< from the other collider towards this one
    float separation = 0.0f; ///< negative while penetrating
};

/// A contact as seen by one side: everything names the *other* side.
struct Collision {
    static constexpr int MaxContacts = 4;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity; ///< other's velocity minus this side's, m/s
    int contactCount = 0;
    std::array<ContactPoint, MaxContacts> contacts{};
};

/// Components that want trigger overlaps inherit this next to Component;
/// they hear about triggers of their own object and of the bodies below them.
class ITriggerEvents {
public:
    virtual ~ITriggerEvents() = default;
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
};

class ICollisionEvents {
public:
    virtual ~ICollisionEvents() = default;
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Queries and settings of the current world's physics.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    /// Layers 0..31; colliders on ignored layer pairs pass through each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Whether ray and overlap queries report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Nearest hit within `maxDistance` on the layers of `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    /// The nearest hits, nearest first, at most `hits.size()`; one per
    /// collider. Returns how many were written. Allocates nothing.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers);
    /// Colliders touching the sphere / box, at most `results.size()`.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers);

    /// Transforms moved by the game reach the simulation before the next step:
    /// moving bodies at once, resting and static ones a few at a time. This
    /// pushes every changed transform now.
    static void SyncTransforms();

    /// Dynamic bodies currently simulated (not asleep).
    static int awakeBodyCount();
};

} // namespace engine
