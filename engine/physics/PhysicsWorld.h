#pragma once
// The simulation behind the physics components. Only the files of this
// folder include it: Bullet's types never reach game code.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {
class Rigidbody;
class Transform;
}

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// A pair of colliders that touched (or overlapped) after the last step,
/// keyed by their slots, lower slot in the high half.
struct PairRec {
    std::uint64_t key = 0;
    bool trigger = false;
    friend bool operator<(const PairRec& a, const PairRec& b) { return a.key < b.key; }
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

/// One Bullet object: a Rigidbody's solid compound, a trigger riding on a
/// Rigidbody, or a static collider.
struct Body {
    enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool trigger = false;
    bool inWorld = false;
    bool parked = false;   // asleep, out of the Bullet world, in the parked tree
    bool sweep = false;    // moved this step: wake sleepers in its way
    bool removing = false; // scratch mark while leaving the world in a batch
    bool compound = false; // parts index the colliders
    bool detect = true;
    Rigidbody* rb = nullptr;
    Transform* tf = nullptr; // the transform it follows (riders: their body's)
    Body* follow = nullptr;  // riders: the solid body they ride on
    std::vector<Body*> riders;
    std::vector<Collider*> colliders;
    btTransform offset = btTransform::getIdentity(); // riders: pose on `follow`; statics: the collider's center

    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;

    Vector3 seenPos;  // the transform as physics last wrote or read it
    Quaternion seenRot;
    int layer = 0;               // for the collision matrix
    std::uint32_t layerBits = 0; // layers of its colliders, for queries
    PhysicMaterialCombine frictionMode = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceMode = PhysicMaterialCombine::Average;

    btDbvtNode* leaf = nullptr;
    int activeSlot = -1; // in PhysicsWorld::active (solid bodies in the world)
    int restSlot = -1;   // in PhysicsWorld::resting (statics and parked bodies)
    int ownSlot = -1;    // in PhysicsWorld::bodies
    std::vector<PairRec> frozen; // its pairs while parked

    int stillSteps = 0;              // kinematic: steps the game left it alone
    std::uint64_t seenChange = 0;    // kinematic: Transform::changeCount() at its last look
    btVector3 stepVelocity{0, 0, 0}; // before the last step, for impact speeds
    bool hasMove = false; // MovePosition / MoveRotation for the next step
    btTransform move;

    Body* solid() { return follow ? follow : this; }
};

// How near a moving body's swept bounds must come to a sleeper to wake it.
constexpr float WakeMargin = 0.05f;

// Exact on purpose: any write by the game counts, and what physics wrote
// itself reads back bit for bit.
inline bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& sp, const Quaternion& sq) {
    return p.x == sp.x && p.y == sp.y && p.z == sp.z && q.x == sq.x && q.y == sq.y && q.z == sq.z && q.w == sq.w;
}

inline Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

/// Lets a batch of bodies leave without Bullet's scan of every pair per body.
class PairCache : public btHashedOverlappingPairCache {
public:
    bool pairsGone = false; // the leaving bodies' pairs were removed one by one
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (!pairsGone) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, d);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (!pairsGone) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, d);
    }
};

/// Bullet looks a body up by linear search on removal; its list index kept
/// in user index 3 makes that constant time.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::addRigidBody;
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        body->setUserIndex3(body->isStaticObject() ? -1 : m_nonStaticRigidBodies.size() - 1);
    }
    void removeRigidBody(btRigidBody* body) override {
        const int i = body->getUserIndex3();
        const int last = m_nonStaticRigidBodies.size() - 1;
        if (i >= 0 && i <= last && m_nonStaticRigidBodies[i] == body) {
            m_nonStaticRigidBodies.swap(i, last);
            m_nonStaticRigidBodies.pop_back();
            if (i < last) m_nonStaticRigidBodies[i]->setUserIndex3(i);
        } else if (!body->isStaticObject()) {
            m_nonStaticRigidBodies.remove(body);
        }
        body->setUserIndex3(-1);
        btCollisionWorld::removeCollisionObject(body);
    }

protected:
    /// The solver's answer, with the push limits of Rigidbody applied to the
    /// bodies that touch a limited one (PhysicsWorldPushLimit.cpp).
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    struct Limited {
        btRigidBody* body;
        btVector3 before; // origin before the solver
        float speed;
    };
    std::vector<Limited> limited;
    std::vector<std::pair<btRigidBody*, btRigidBody*>> touching;
};


struct PendingEvent {
    bool enter = false;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> aBody, bBody;
    std::array<ContactPoint, Collision::MaxContacts> contacts{}; // as seen from a
    int contactCount = 0;
    Vector3 relativeVelocity; // b's minus a's
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current world's physics (made on first use).
    static PhysicsWorld& Get();
    /// Null while no physics exists in the current world.
    static PhysicsWorld* TryGet();

    // Components ------------------------------------------------------------
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    /// Mass, drag, gravity, constraints, thresholds: applied in place.
    void ApplyProperties(Body& b);
    /// Kinematic or detect-collisions changed: rebuilt.
    void Rebuild(Body& b);
    void Wake(Body& b);
    void Sleep(Body& b);
    void Teleport(Body& b, const Vector3& position, const Quaternion& rotation);

    // Settings ----------------------------------------------------------------
    Vector3 gravity() const { return gravityValue; }
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (matrix[a] >> b) & 1u; }
    bool queriesHitTriggers = true;

    // Step ----------------------------------------------------------------------
    void Step(float dt);
    void SyncTransforms() { CheckResting(resting.size()); }
    int AwakeCount() const;

    // Queries (PhysicsWorldQueries.cpp) -------------------------------------------
    int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> out, int layerMask);
    int OverlapBox(const Vector3& center, const Vector3& half, const Quaternion& rot, std::span<Collider*> out,
                   int layerMask);

    bool NeedsPair(const Body& a, const Body& b) const;
    Collider* ColliderAt(const Body& b, int part) const;
    Collider* ColliderInSlot(std::uint32_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }
    bool Accepts(const Body& b, std::uint32_t mask) const;

private:
    // Bodies (PhysicsWorldBodies.cpp)
    Body* NewBody();
    void DeleteBody(Body* b);
    Rigidbody* OwnerOf(const Collider* c) const;
    void Attach(Collider* c);
    void Detach(Collider* c);
    void Build(Body& b);
    btTransform PoseOf(const Transform* tf) const;
    btTransform ColliderPose(const Collider* c) const;
    std::unique_ptr<btCollisionShape> MakeShape(const Collider* c) const;
    void ApplyMaterial(Body& b);
    void AddToWorld(Body& b);
    void RemoveFromWorld(Body& b);
    void RemoveBatch(std::span<Body*> bodies);
    void StartAwake(Body& b);
    /// A kinematic body and its riders at rest in Bullet: no bounds update and
    /// no narrow phase against what rests too; what moves still meets them.
    void SetResting(Body& s, bool rest);
    /// Wakes the resting kinematic bodies whose bounds meet these.
    void StirNear(const btVector3& min, const btVector3& max);
    void ListActive(Body& b, bool on);
    void ListResting(Body& b, bool on);

    // Sleeping (PhysicsWorldSleep.cpp)
    void Park(std::vector<Body*>& sleepers);
    void Unpark(Body& b);
    void WakeNear(const btVector3& min, const btVector3& max, const Body* except);
    void ProcessWakeQueue();

    // Per step (PhysicsWorldStep.cpp)
    void SyncMoving(Body& b);
    void CheckResting(std::size_t budget);
    void CheckRestingBody(Body& b);
    void SweepQuery(Body& b, float dt);
    void WriteBack(Body& b);
    void PlaceRiders(Body& b);

    // Pairs and events (PhysicsWorldEvents.cpp)
    void MergeRestored();
    void CollectTouches();
    void DiffTouches();
    void TakeExitsOf(const Collider* c);
    void Dispatch();
    void Deliver(const PendingEvent& e);
    PendingEvent MakeEvent(bool enter, bool trigger, Collider* a, Collider* b);

    Vector3 gravityValue{0.0f, -9.81f, 0.0f};
    std::uint32_t matrix[32];

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<PairCache> pairCache;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<Body*> active;
    std::vector<Body*> resting;
    std::size_t restCursor = 0;
    btDbvt parkedTree;
    std::uint32_t parkedLayers = 0;
    std::vector<Collider*> slots;
    std::vector<std::uint32_t> freeSlots;

    std::vector<PairRec> pairs;    // touching after the last step, sorted
    std::vector<PairRec> restored; // frozen pairs of woken bodies, to merge
    struct Touch {
        PairRec rec;
        Collider* a = nullptr; // lower slot
        Collider* b = nullptr;
        std::array<ContactPoint, Collision::MaxContacts> contacts{}; // as seen from a
        int count = 0;
        bool close = false;
    };
    std::vector<Touch> touches;
    /// One contact point of a step, small to sort: the pair's touch is made once.
    struct TouchPoint {
        PairRec rec;
        Collider* a = nullptr;
        Collider* b = nullptr;
        ContactPoint contact;
        bool close = false;
    };
    std::vector<TouchPoint> touchScratch;
    std::vector<PairRec> pairScratch;
    std::vector<PendingEvent> events;
    std::vector<Body*> sleepers;
    std::vector<Body*> wakeQueue;
    std::vector<btBroadphasePair> pairList;
    btAlignedObjectArray<const btDbvtNode*> treeStack;
    bool stepping = false;
    bool dispatching = false;
};

} // namespace engine::physics_detail
