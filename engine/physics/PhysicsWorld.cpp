/*
 * Sets up and tears down one Bullet simulation per engine world, and holds its settings and the
 * rules for which bodies may meet. The constructor hooks Step into the owner's fixed step and
 * lists the instance in LiveWorlds, which TryGet searches. Bullet's combine callbacks are global,
 * so all instances share them, from the first made to the last destroyed. Pair creation asks
 * LayerFilter, which passes the question to NeedsPair and so to the layer matrix.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {

namespace {

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const Body* ba = BodyOf(a);
    const Body* bb = BodyOf(b);
    // Without a Body on both sides there are no combine modes, so the coefficients are multiplied:
    // 0.5 and 0.6 give 0.3.
    if (!ba || !bb) return a->getFriction() * b->getFriction();
    return PhysicMaterial::Combine(a->getFriction(), ba->frictionMode, b->getFriction(), bb->frictionMode);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const Body* ba = BodyOf(a);
    const Body* bb = BodyOf(b);
    if (!ba || !bb) return a->getRestitution() * b->getRestitution();
    return PhysicMaterial::Combine(a->getRestitution(), ba->bounceMode, b->getRestitution(), bb->bounceMode);
}

struct LiveWorld {
    std::uint64_t worldId;
    PhysicsWorld* physics;
};
std::vector<LiveWorld>& LiveWorlds() {
    static std::vector<LiveWorld> list;
    return list;
}

} // namespace

namespace {
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& w) : physics(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Objects that carry no Body fall back to Bullet's group and mask test, which must pass in
        // both directions.
        if (!a || !b)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        return physics.NeedsPair(*a, *b);
    }

private:
    const PhysicsWorld& physics;
};

CalculateCombinedCallback previousFriction = nullptr;
CalculateCombinedCallback previousRestitution = nullptr;
} // namespace

// Life -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // One row per layer, one bit per other layer; all bits set means everything collides at first.
    for (auto& row : matrix) row = ~0u;
    // The Bullet parts below hold raw pointers to those made before them, so this order matters,
    // and the world that uses them comes last.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    pairCache = std::make_unique<PairCache>();
    filter = std::make_unique<LayerFilter>(*this);
    pairCache->setOverlapFilterCallback(filter.get());
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravityValue));
    // Sleeping bodies keep their bounds; only moving ones are refreshed.
    world->setForceUpdateAllAabbs(false);
    // Only the first live world saves the callbacks; a later one would save the engine's own and
    // lose Bullet's.
    if (LiveWorlds().empty()) {
        previousFriction = gCalculateCombinedFrictionCallback;
        previousRestitution = gCalculateCombinedRestitutionCallback;
    }
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;

    World& owner = World::Current();
    LiveWorlds().push_back({owner.id(), this});
    // The hook captures a bare this, so the instance must outlive any run of it.
    owner.AddHook(FramePhase::FixedStep, [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    auto& live = LiveWorlds();
    live.erase(std::remove_if(live.begin(), live.end(), [this](const LiveWorld& l) { return l.physics == this; }),
               live.end());
    if (live.empty()) {
        gCalculateCombinedFrictionCallback = previousFriction;
        gCalculateCombinedRestitutionCallback = previousRestitution;
    }
    for (auto& b : bodies) {
        // Parked bodies are not in the Bullet world, so only those marked inWorld are taken out.
        // The bodies themselves must live until the world has let go of them.
        if (b->inWorld) world->removeRigidBody(b->object.get());
        b->inWorld = false;
    }
    parkedTree.clear();
    world.reset();
    bodies.clear();
}

PhysicsWorld* PhysicsWorld::TryGet() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    // Searches the list instead of asking for the service, so looking never creates physics.
    for (const LiveWorld& l : LiveWorlds())
        if (l.worldId == w->id()) return l.physics;
    return nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    static std::uint64_t cachedId = 0;
    static PhysicsWorld* cached = nullptr;
    World& w = World::Current();
    // Repeated calls in one world skip the service lookup. A match on the id alone is enough to
    // reuse the pointer, so ids must stay unique among worlds, including ended ones.
    if (cached && cachedId == w.id()) return *cached;
    cached = &w.Service<PhysicsWorld>();
    cachedId = w.id();
    return *cached;
}

// Settings -------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravityValue = g;
    world->setGravity(ToBt(g));
    // A Bullet rigid body keeps its own gravity, so active dynamic bodies that use gravity are
    // given the new value too.
    for (Body* b : active)
        if (b->kind == Body::Kind::Dynamic && b->rb->gravityOn) b->object->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows change together so that the order of the layers does not matter: ignoring 3
        // and 5 clears bit 5 of row 3 and bit 3 of row 5.
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    } else {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
    // Bullet keeps pairs until bounds part: find them again under the new rule.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world->refreshBroadphaseProxy(objects[i]);
}

bool PhysicsWorld::NeedsPair(const Body& a, const Body& b) const {
    if (!a.detect || !b.detect) return false;
    // A rigidbody's solid part and its triggers never pair with each other. Two statics both have
    // a null rb, so they pass this test and are settled below.
    if (a.rb && a.rb == b.rb) return false;
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    const bool aDynamic = a.kind == Body::Kind::Dynamic && !a.trigger;
    const bool bDynamic = b.kind == Body::Kind::Dynamic && !b.trigger;
    if (aDynamic || bDynamic) return true;
    // With no solid dynamic body, only trigger overlaps matter, and one side needs a Rigidbody: a
    // kinematic body meets a static trigger, but a static wall does not.
    return (a.trigger || b.trigger) && (a.rb || b.rb);
}

Collider* PhysicsWorld::ColliderAt(const Body& b, int part) const {
    // Only a compound has numbered parts; otherwise the part index is ignored and the first
    // collider answers.
    if (!b.compound) return b.colliders.empty() ? nullptr : b.colliders.front();
    if (part < 0 || static_cast<std::size_t>(part) >= b.colliders.size()) return nullptr;
    return b.colliders[static_cast<std::size_t>(part)];
}

bool PhysicsWorld::Accepts(const Body& b, std::uint32_t mask) const {
    // Tests the body as a whole: with colliders on layers 0 and 2 its bits are 101 in binary, so a
    // mask for either layer accepts it.
    return (b.layerBits & mask) && b.detect && (queriesHitTriggers || !b.trigger);
}

int PhysicsWorld::AwakeCount() const {
    int n = 0;
    for (const Body* b : active)
        if (b->kind == Body::Kind::Dynamic && b->object->isActive()) ++n;
    return n;
}

} // namespace engine::physics_detail
