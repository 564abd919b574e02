#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail {
struct Body;
class PhysicsWorld;
} // namespace physics_detail

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
constexpr auto EnumTable(CollisionDetectionMode) {
    return std::array{std::pair{CollisionDetectionMode::Discrete, "Discrete"},
                      std::pair{CollisionDetectionMode::Continuous, "Continuous"},
                      std::pair{CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
                      std::pair{CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"}};
}

/// Axes a body may not move or turn along; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}
constexpr auto EnumTable(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    return std::array{std::pair{C::None, "None"},
                      std::pair{C::FreezePositionX, "FreezePositionX"},
                      std::pair{C::FreezePositionY, "FreezePositionY"},
                      std::pair{C::FreezePositionZ, "FreezePositionZ"},
                      std::pair{C::FreezeRotationX, "FreezeRotationX"},
                      std::pair{C::FreezeRotationY, "FreezeRotationY"},
                      std::pair{C::FreezeRotationZ, "FreezeRotationZ"},
                      std::pair{C::FreezePosition, "FreezePosition"},
                      std::pair{C::FreezeRotation, "FreezeRotation"},
                      std::pair{C::FreezeAll, "FreezeAll"}};
}

/// A simulated body. Its colliders are those on its object and on children
/// without a nearer Rigidbody. Dynamic bodies write their pose to the
/// transform after each fixed step; kinematic ones follow their transform.
/// Moving the transform of a dynamic body teleports it (and wakes it).
///
/// A body at rest falls asleep and then costs nothing per step; it wakes when
/// something moving comes near, when the game pushes, moves or changes it, or
/// when what it rests on goes away.
class Rigidbody : public Component {
public:
    static void Fields(FieldTable<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::massKg);
        t.Field("drag", &Rigidbody::linearDrag);
        t.Field("angularDrag", &Rigidbody::turnDrag);
        t.Field("useGravity", &Rigidbody::gravityOn);
        t.Field("isKinematic", &Rigidbody::kinematic);
        t.Field("detectCollisions", &Rigidbody::detect);
        t.Field("collisionDetectionMode", &Rigidbody::detectionMode);
        t.Field("constraints", &Rigidbody::frozen);
        t.Field("sleepThreshold", &Rigidbody::sleepSpeed);
        t.State("pushLimit", &Rigidbody::pushSpeed);
    }

    float mass() const { return massKg; }
    /// kg, > 0.
    void SetMass(float value);
    /// 1/s: the share of speed lost per second is about drag × dt per step.
    float drag() const { return linearDrag; }
    void SetDrag(float value);
    float angularDrag() const { return turnDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return gravityOn; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    /// Off: no contacts, no triggers, no query hits.
    bool detectCollisions() const { return detect; }
    void SetDetectCollisions(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    RigidbodyConstraints constraints() const { return frozen; }
    void SetConstraints(RigidbodyConstraints value);
    /// m/s: below this speed (and 1.25 × it in rad/s) for two seconds the
    /// body falls asleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepSpeed; }
    void SetSleepThreshold(float value);
    /// m/s: the dynamic bodies this one touches, and those they touch in
    /// turn, move at most this fast, also while an overlap is pushed apart,
    /// so a body swung at speed shoves its neighbours instead of hurling
    /// them. With `includingSelf` this body is held to it as well while it
    /// touches one of them. 0 (the default) leaves contacts alone.
    void SetPushLimit(float speed, bool includingSelf = false);
    float pushLimit() const { return pushSpeed; }
    bool pushLimitIncludesSelf() const { return pushSelf; }

    /// World-space linear velocity, m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    /// World-space angular velocity, rad/s.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    /// The simulated pose; setting it teleports the body and its transform.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    /// Moves a kinematic body there during the next step, with the velocity
    /// that takes (so it pushes what it meets); teleports a dynamic one.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    /// Puts a dynamic body to sleep now (it wakes by the usual rules).
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld;
    float massKg = 1.0f;
    float linearDrag = 0.0f;
    float turnDrag = 0.05f;
    bool gravityOn = true;
    bool kinematic = false;
    bool detect = true;
    CollisionDetectionMode detectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    float sleepSpeed = 0.8f;
    float pushSpeed = 0.0f;
    bool pushSelf = false;

    physics_detail::Body* body = nullptr;
    Vector3 startVelocity, startAngularVelocity; // set before the body exists
};

} // namespace engine
