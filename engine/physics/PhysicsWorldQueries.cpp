// Ray and overlap queries: Bullet's world for bodies in the simulation, the
// parked tree (then the exact shape) for sleeping ones. Nothing allocates.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

// Stands in for an infinite or huge maxDistance, so the ray's end point stays finite; nothing
// farther out is reported.
constexpr float LongestRay = 1e5f;

// Layer numbers are bit positions: layer 3 passes a mask of 0b1000, as 8 >> 3 is 1. The shift
// needs a layer from 0 to 31.
bool OnLayer(const Collider* c, std::uint32_t mask) { return (mask >> c->gameObject()->layer()) & 1u; }

/// Keeps the nearest hits in the caller's buffer, sorted; once it is full
/// Bullet is told to skip anything farther than the farthest kept.
struct NearestHits : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* physics = nullptr;
    std::span<RaycastHit> out;
    int count = 0;
    std::uint32_t mask = 0;
    btVector3 from, to;
    // World length of the ray. Bullet reports hits as a fraction from 0 to 1 of from..to, and
    // fraction * length is the distance.
    float length = 0.0f;

    // Turns away whole bodies before their shapes are tested. The layer of the single collider hit
    // is checked later, in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return b && physics->Accepts(*b, mask);
    }

    // The return value is the fraction beyond which Bullet stops looking. Every refused hit
    // returns it unchanged, so a collider on the wrong layer cannot hide one behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = BodyOf(r.m_collisionObject);
        if (!b) return m_closestHitFraction;
        // For a compound shape Bullet puts the child's index in m_triangleIndex; a plain convex
        // shape comes without this info and counts as part 0.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = physics->ColliderAt(*b, part);
        if (!c || !OnLayer(c, mask)) return m_closestHitFraction;
        const int cap = static_cast<int>(out.size());
        const float d = r.m_hitFraction * length;
        // Raycast turns away empty buffers, so cap - 1 is a valid index here. On a tie with the
        // farthest kept, the earlier hit stays.
        if (count == cap && d >= out[static_cast<std::size_t>(cap - 1)].distance) return m_closestHitFraction;
        // Insertion sort step: take a new slot, or give up the farthest one when full, then shift
        // larger distances up. With a cap of 3 holding 2, 5, 9, a hit at 4 starts at slot 2, moves
        // 5 there and lands in slot 1: 2, 4, 5.
        int i = count < cap ? count++ : cap - 1;
        while (i > 0 && out[static_cast<std::size_t>(i - 1)].distance > d) {
            out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i - 1)];
            --i;
        }
        RaycastHit& h = out[static_cast<std::size_t>(i)];
        h.collider = c;
        h.rigidbody = b->rb;
        h.distance = d;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        m_collisionObject = r.m_collisionObject;
        // Read after the insertion, since the last slot may just have changed. With a length of
        // 100 and the farthest kept at 5, the cutoff becomes 0.05.
        if (count == cap) m_closestHitFraction = out[static_cast<std::size_t>(cap - 1)].distance / length;
        return m_closestHitFraction;
    }
};

/// Colliders touching a query shape, each once.
struct Touching : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* physics = nullptr;
    // Bullet may pass the query as either object of a contact; comparing with this pointer tells
    // which side is the other body, and so which index names its part.
    const btCollisionObject* query = nullptr;
    std::span<Collider*> out;
    int count = 0;
    std::uint32_t mask = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return b && physics->Accepts(*b, mask);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const Body* b = BodyOf(other);
        if (!b) return 0;
        Collider* c = physics->ColliderAt(*b, firstIsQuery ? index1 : index0);
        // Once the buffer is full, further colliders are dropped. They come in no order of
        // distance, so which ones are kept depends on the order of the tests.
        if (!c || !OnLayer(c, mask) || count == static_cast<int>(out.size())) return 0;
        // Bullet calls this for each contact point, so one collider can turn up several times.
        for (int i = 0; i < count; ++i)
            if (out[static_cast<std::size_t>(i)] == c) return 0;
        out[static_cast<std::size_t>(count++)] = c;
        return 0;
    }
};

} // namespace

int PhysicsWorld::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (hits.empty() || !(maxDistance > 0.0f)) return 0;
    const float length = std::min(maxDistance, LongestRay);
    const Vector3 dir = ray.direction.normalized();
    if (dir == Vector3::zero()) return 0;
    NearestHits cb;
    cb.physics = this;
    cb.out = hits;
    cb.mask = static_cast<std::uint32_t>(layerMask);
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * length);
    cb.length = length;
    world->rayTest(cb.from, cb.to, cb);

    // parkedLayers holds the layers of the bodies in the tree, so a mask that meets none of them
    // saves the walk. The same callback goes on collecting, which keeps one sorted list and one
    // cutoff for both sets.
    if ((parkedLayers & cb.mask) && !parkedTree.empty()) {
        struct Leaf : btDbvt::ICollide {
            NearestHits* cb = nullptr;
            const PhysicsWorld* physics = nullptr;
            btTransform from, to;
            void Process(const btDbvtNode* n) override {
                const Body* b = static_cast<const Body*>(n->data);
                // rayTestSingle does not call needsCollision, so the body is filtered here.
                if (!physics->Accepts(*b, cb->mask)) return;
                const btCollisionObject* o = b->object.get();
                btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                                o->getWorldTransform(), *cb);
            }
        } leaf;
        leaf.cb = &cb;
        leaf.physics = this;
        leaf.from = btTransform(btQuaternion::getIdentity(), cb.from);
        leaf.to = btTransform(btQuaternion::getIdentity(), cb.to);
        btVector3 d = (cb.to - cb.from).normalized();
        // The tree tests boxes with the inverse direction. An axis the ray does not move along
        // gets a huge value in place of a division by zero: (0, 0, -1) gives (large, large, -1)
        // and signs 0, 0, 1.
        const btVector3 inv(d.x() == 0 ? BT_LARGE_FLOAT : 1 / d.x(), d.y() == 0 ? BT_LARGE_FLOAT : 1 / d.y(),
                            d.z() == 0 ? BT_LARGE_FLOAT : 1 / d.z());
        unsigned signs[3] = {inv.x() < 0, inv.y() < 0, inv.z() < 0};
        // d has length 1, so the limit along it is the ray's length in world units. The two zero
        // vectors leave the boxes ungrown, as for a thin ray.
        parkedTree.rayTestInternal(parkedTree.m_root, cb.from, cb.to, inv, signs, length, btVector3(0, 0, 0),
                                   btVector3(0, 0, 0), treeStack, leaf);
    }
    return cb.count;
}

namespace {
int Overlap(PhysicsWorld& physics, btCollisionWorld& world, const btDbvt& parked, std::uint32_t parkedLayers,
            btAlignedObjectArray<const btDbvtNode*>& stack, btCollisionObject& query, std::span<Collider*> out,
            int layerMask) {
    if (out.empty()) return 0;
    Touching cb;
    cb.physics = &physics;
    cb.query = &query;
    cb.out = out;
    cb.mask = static_cast<std::uint32_t>(layerMask);
    // Tests the bodies in Bullet's world; the parked ones are not in it and follow below, into the
    // same callback, so duplicates and the buffer's size are checked across both.
    world.contactTest(&query, cb);
    if ((parkedLayers & cb.mask) && !parked.empty()) {
        struct Leaf : btDbvt::ICollide {
            Touching* cb = nullptr;
            btCollisionWorld* world = nullptr;
            btCollisionObject* query = nullptr;
            const PhysicsWorld* physics = nullptr;
            void Process(const btDbvtNode* n) override {
                const Body* b = static_cast<const Body*>(n->data);
                // contactPairTest skips needsCollision as well, hence the check by hand.
                if (physics->Accepts(*b, cb->mask)) world->contactPairTest(query, b->object.get(), *cb);
            }
        } leaf;
        leaf.cb = &cb;
        leaf.world = &world;
        leaf.query = &query;
        leaf.physics = &physics;
        btVector3 mn, mx;
        query.getCollisionShape()->getAabb(query.getWorldTransform(), mn, mx);
        parked.collideTVNoStackAlloc(parked.m_root, btDbvtVolume::FromMM(mn, mx), stack, leaf);
    }
    return cb.count;
}
} // namespace

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> out, int layerMask) {
    // A zero or negative radius becomes a tiny sphere, which works as a point test. The shape and
    // query live on the stack and are never added to the world.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    return Overlap(*this, *world, parkedTree, parkedLayers, treeStack, query, out, layerMask);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& half, const Quaternion& rot,
                             std::span<Collider*> out, int layerMask) {
    const btVector3 h(std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                      std::max(std::fabs(half.z), 1e-4f));
    btBoxShape box(h);
    // Bullet's usual margin of 0.04 would be thicker than a very flat box. A smallest half size of
    // 0.02 gets a margin of 0.01, while one of 0.5 keeps 0.04.
    box.setMargin(std::min(0.04f, 0.5f * h[h.minAxis()]));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(ToBt(rot), ToBt(center)));
    return Overlap(*this, *world, parkedTree, parkedLayers, treeStack, query, out, layerMask);
}

} // namespace engine::physics_detail
