// Bodies and their Bullet objects: made from the components, rebuilt when
// they change, in and out of the simulation.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {

namespace {

// Used by ApplyMaterial when a body has no collider, or when its first collider has no material.
constexpr float DefaultFriction = 0.6f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Our drag takes drag × dt of the speed per step; Bullet's damping d keeps (1 - d)^dt.
float Damping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Each step should divide the speed by 1 + drag × dt, so d is solved from (1 - d)^dt = 1 / (1
    // + drag × dt). With drag 1 and dt 0.02, d = 1 - 1.02^-50, about 0.63, and 0.37^0.02 gives
    // back about 0.98 per step.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

} // namespace

// Bodies -------------------------------------------------------------------------

Body* PhysicsWorld::NewBody() {
    // The vector owns bodies through unique_ptr, so a Body keeps its address when the vector grows
    // or DeleteBody reorders it. Raw Body pointers in colliders, riders and Bullet user pointers
    // depend on that.
    bodies.push_back(std::make_unique<Body>());
    Body* b = bodies.back().get();
    b->ownSlot = static_cast<int>(bodies.size()) - 1;
    return b;
}

// Frees b, so callers must already have cleared the pointers that colliders, a rider list or a
// Rigidbody hold to it. The last body takes the vacated slot, which keeps removal constant-time
// but does not preserve order.
void PhysicsWorld::DeleteBody(Body* b) {
    if (b->parked) {
        parkedTree.remove(b->leaf);
        b->leaf = nullptr;
        b->parked = false;
    }
    if (b->inWorld) RemoveFromWorld(*b);
    // RemoveFromWorld has already unlisted a body that was in the world; repeating it is harmless,
    // since both list functions return when the state already matches.
    ListActive(*b, false);
    ListResting(*b, false);
    const int slot = b->ownSlot;
    const int last = static_cast<int>(bodies.size()) - 1;
    if (slot < last) {
        std::swap(bodies[static_cast<std::size_t>(slot)], bodies[static_cast<std::size_t>(last)]);
        bodies[static_cast<std::size_t>(slot)]->ownSlot = slot;
    }
    bodies.pop_back();
}

// Adds or removes b in constant time, using activeSlot as its index and -1 for "not listed".
// Removal moves the last entry into the gap, so the order of the list means nothing.
void PhysicsWorld::ListActive(Body& b, bool on) {
    if (on == (b.activeSlot >= 0)) return;
    if (on) {
        b.activeSlot = static_cast<int>(active.size());
        active.push_back(&b);
        return;
    }
    const auto i = static_cast<std::size_t>(b.activeSlot);
    active[i] = active.back();
    active[i]->activeSlot = static_cast<int>(i);
    active.pop_back();
    // Must come last: when b is itself the last entry, the line that renumbers the moved body has
    // just written b's old index back.
    b.activeSlot = -1;
}

// Same scheme as ListActive, with restSlot as the index into resting.
void PhysicsWorld::ListResting(Body& b, bool on) {
    if (on == (b.restSlot >= 0)) return;
    if (on) {
        b.restSlot = static_cast<int>(resting.size());
        resting.push_back(&b);
        return;
    }
    const auto i = static_cast<std::size_t>(b.restSlot);
    resting[i] = resting.back();
    resting[i]->restSlot = static_cast<int>(i);
    resting.pop_back();
    b.restSlot = -1;
}

// Climbs from the collider's own object towards the root, so the nearest Rigidbody wins. One that
// has no body yet, or is about to be destroyed, is passed over and the search continues above it.
Rigidbody* PhysicsWorld::OwnerOf(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body && !rb->IsDestroyPending()) return rb;
    return nullptr;
}

// Rotation and position only: a Bullet transform is rigid, so scale goes into the shape through
// MakeShape.
btTransform PhysicsWorld::PoseOf(const Transform* tf) const {
    return btTransform(ToBt(tf->rotation()), ToBt(tf->position()));
}

btTransform PhysicsWorld::ColliderPose(const Collider* c) const {
    const Transform* tf = c->transform();
    return btTransform(ToBt(tf->rotation()), ToBt(tf->TransformPoint(c->center())));
}

// Returns a new shape with the world scale baked in. Absolute values keep mirrored scales from
// giving negative sizes, and Tiny keeps flat or zero-sized colliders from becoming degenerate.
std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(const Collider* c) const {
    const Collider::ShapeDesc d = c->Describe();
    const Vector3 s = Abs(c->transform()->lossyScale());
    constexpr float Tiny = 1e-4f;
    switch (d.kind) {
    case Collider::ShapeKind::Box: {
        const Vector3 half = Vector3::Max(Vector3::Scale(Abs(d.size), s) * 0.5f, {Tiny, Tiny, Tiny});
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet's margin sits inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case Collider::ShapeKind::Sphere:
        // A sphere cannot be stretched, so the largest axis scale sets its radius.
        return std::make_unique<btSphereShape>(std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), Tiny));
    case Collider::ShapeKind::Capsule: {
        const int axis = d.direction;
        // The radius follows the larger scale of the two axes across the capsule, the height the
        // scale along it.
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = std::max(std::fabs(d.radius) * across, Tiny);
        const float h = std::fabs(d.height) * s[axis];
        // Bullet wants the length between the cap centres, not the full height. Radius 0.5 and
        // height 2 give 1; height 0.8 gives 0, which leaves a sphere of radius 0.5.
        const float cylinder = std::max(h - 2.0f * r, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    }
    return std::make_unique<btSphereShape>(Tiny);
}

// Bullet keeps one friction and one restitution per object, so the first collider's material
// speaks for the whole body. The combine modes are kept on the Body beside them.
void PhysicsWorld::ApplyMaterial(Body& b) {
    const PhysicMaterial* m = b.colliders.empty() ? nullptr : b.colliders.front()->material();
    b.object->setFriction(m ? m->dynamicFriction : DefaultFriction);
    b.object->setRestitution(m ? m->bounciness : 0.0f);
    b.frictionMode = m ? m->frictionCombine : PhysicMaterialCombine::Average;
    b.bounceMode = m ? m->bounceCombine : PhysicMaterialCombine::Average;
}

// Makes the shape and the Bullet object anew from the components, then puts the body back in the
// world only if it was there before. Bodies without a Rigidbody, and riders, need at least one
// collider; a Rigidbody's body may have none. Callers unpark first.
void PhysicsWorld::Build(Body& b) {
    const bool wasIn = b.inWorld;
    // Velocities and the forces added since the last step survive the rebuild.
    btVector3 linear(0, 0, 0), angular(0, 0, 0), force(0, 0, 0), torque(0, 0, 0);
    if (b.object) {
        linear = b.object->getLinearVelocity();
        angular = b.object->getAngularVelocity();
        force = b.object->getTotalForce();
        torque = b.object->getTotalTorque();
    }
    // The world holds a raw pointer to the object, so it has to leave before the object is
    // replaced.
    if (wasIn) RemoveFromWorld(b);

    // The old object still points at these shapes until b.object is reassigned below, so they are
    // held in locals until the function returns.
    std::unique_ptr<btCollisionShape> oldShape = std::move(b.shape);
    std::vector<std::unique_ptr<btCollisionShape>> oldParts = std::move(b.parts);
    b.parts.clear();
    b.compound = false;
    btTransform pose;
    if (b.follow) { // a trigger riding on its body
        Collider* c = b.colliders.front();
        const btTransform bodyPose = b.follow->object ? b.follow->object->getWorldTransform() : PoseOf(b.follow->tf);
        // The offset is stored relative to the body's Bullet pose rather than its Transform, so
        // the trigger can be placed again from wherever the body moves.
        b.offset = bodyPose.inverse() * ColliderPose(c);
        pose = bodyPose * b.offset;
        b.shape = MakeShape(c);
        b.layer = b.follow->layer;
        b.detect = b.follow->detect;
    } else if (!b.rb) { // static
        Collider* c = b.colliders.front();
        b.offset = btTransform(btQuaternion::getIdentity(),
                               ToBt(Vector3::Scale(c->center(), c->transform()->lossyScale())));
        pose = PoseOf(c->transform()) * b.offset;
        b.shape = MakeShape(c);
        b.layer = c->gameObject()->layer();
    } else {
        pose = PoseOf(b.tf);
        b.layer = b.tf->gameObject()->layer();
        b.detect = b.rb->detect;
        // A lone, centred collider on the body's own object shares its origin and can be the shape
        // directly. Other layouts, including no colliders at all, go through a compound that holds
        // each part's local pose.
        const bool single = b.colliders.size() == 1 && b.colliders[0]->transform() == b.tf &&
                            b.colliders[0]->center() == Vector3::zero();
        if (single) {
            b.shape = MakeShape(b.colliders[0]);
            b.colliders[0]->childIndex = 0;
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
            const btTransform toLocal = pose.inverse();
            for (std::size_t i = 0; i < b.colliders.size(); ++i) {
                Collider* c = b.colliders[i];
                auto part = MakeShape(c);
                compound->addChildShape(toLocal * ColliderPose(c), part.get());
                c->childIndex = static_cast<int>(i);
                // btCompoundShape does not own its children, so parts keeps them alive. Child i is
                // collider i, matching childIndex.
                b.parts.push_back(std::move(part));
            }
            b.shape = std::move(compound);
            b.compound = true;
        }
    }
    b.layerBits = 0;
    // One bit per layer in use: colliders on layers 0 and 3 give binary 1001. The shift needs
    // layers from 0 to 31.
    for (Collider* c : b.colliders) b.layerBits |= 1u << c->gameObject()->layer();

    const bool dynamic = b.kind == Body::Kind::Dynamic;
    // Mass 0 is how Bullet recognises a body that forces do not move, so a dynamic body is kept
    // just above it.
    const float mass = dynamic ? std::max(b.rb->massKg, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (b.colliders.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = pose;
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(&b);
    int flags = b.object->getCollisionFlags();
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kind == Body::Kind::Kinematic) {
        // Zero mass made Bullet mark the object static; that flag has to go before the kinematic
        // one describes it properly.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        b.object->setCollisionFlags(flags);
        StartAwake(b);
    } else {
        b.object->setCollisionFlags(flags);
    }
    ApplyMaterial(b);
    // Runs before the saved forces are put back, because applyCentralForce and applyTorque
    // multiply by the axis factors set here.
    if (b.rb && !b.follow) ApplyProperties(b);
    if (dynamic) {
        b.object->setLinearVelocity(linear);
        b.object->setAngularVelocity(angular);
        b.object->applyCentralForce(force);
        b.object->applyTorque(torque);
    }
    // Records the Transform pose that the object now reflects. Riders have none of their own, as
    // they are placed from the body they follow.
    const Transform* seenTf = b.follow ? nullptr : (b.rb ? b.tf : b.colliders.front()->transform());
    if (seenTf) {
        b.seenPos = seenTf->position();
        b.seenRot = seenTf->rotation();
    }
    if (wasIn) {
        AddToWorld(b);
        b.object->activate(true);
    }
    // Riders copy the layer, detect value and pose of this body, so they are rebuilt after it. The
    // recursion stops there, because a rider has follow set.
    if (b.rb && !b.follow)
        for (Body* r : b.riders) Build(*r);
}

// Copies the Rigidbody's settings onto the existing Bullet object without rebuilding it. Only
// dynamic bodies are affected; riders and kinematic bodies return early.
void PhysicsWorld::ApplyProperties(Body& b) {
    if (!b.rb || b.follow || !b.object) return;
    Rigidbody& rb = *b.rb;
    btRigidBody& o = *b.object;
    if (b.kind != Body::Kind::Dynamic) return;
    const float mass = std::max(rb.massKg, 1e-4f);
    btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);
    if (!b.colliders.empty()) b.shape->calculateLocalInertia(mass, inertia);
    o.setMassProps(mass, inertia);
    o.updateInertiaTensor();
    const float dt = Time::fixedDeltaTime();
    o.setDamping(Damping(rb.linearDrag, dt), Damping(rb.turnDrag, dt));
    if (rb.gravityOn) {
        o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(ToBt(gravityValue));
    } else {
        // Zero gravity alone would not last: Bullet's addRigidBody gives the world's gravity to
        // dynamic bodies that lack this flag.
        o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(btVector3(0, 0, 0));
    }
    using C = RigidbodyConstraints;
    const C f = rb.frozen;
    // A factor of 0 cancels motion on a frozen axis and 1 leaves it free.
    auto free = [&](C flag) { return HasFlag(f, flag) ? 0.0f : 1.0f; };
    o.setLinearFactor(btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    o.setAngularFactor(btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    if (rb.sleepSpeed <= 0.0f) {
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // setActivationState does nothing while the state is DISABLE_DEACTIVATION, so a body that
        // may sleep again has to be forced out of it.
        if (o.getActivationState() == DISABLE_DEACTIVATION) o.forceActivationState(ACTIVE_TAG);
        o.setSleepingThresholds(rb.sleepSpeed, 1.25f * rb.sleepSpeed);
    }
    if (rb.detectionMode != CollisionDetectionMode::Discrete && !b.colliders.empty()) {
        btVector3 mn, mx;
        b.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = (mx - mn) * 0.5f;
        // The smallest half extent: a 1 × 0.2 × 1 box gets a threshold of 0.1 and a swept sphere
        // of 0.08. Bullet then sweeps the body only in steps that move it further than the
        // threshold; a threshold of 0 turns this off.
        const float r = std::min({ext.x(), ext.y(), ext.z()});
        o.setCcdMotionThreshold(r);
        o.setCcdSweptSphereRadius(0.8f * r);
    } else {
        o.setCcdMotionThreshold(0);
        o.setCcdSweptSphereRadius(0);
    }
}

// Needs a built object. Only bodies of a Rigidbody join the active list; statics and riders do
// not.
void PhysicsWorld::AddToWorld(Body& b) {
    if (b.inWorld) return;
    world->addRigidBody(b.object.get());
    b.inWorld = true;
    StartAwake(b);
    if (b.rb && !b.follow) ListActive(b, true);
}

// Gives a kinematic body the activation state it needs on being built or added. Other kinds are
// left alone.
void PhysicsWorld::StartAwake(Body& b) {
    if (b.kind != Body::Kind::Kinematic) return;
    // Riders of a dynamic body live, sleep and park with it.
    if (b.follow && b.follow->kind == Body::Kind::Dynamic) {
        b.object->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // Only SyncMoving puts these to rest, never Bullet's own timer.
    b.object->setSleepingThresholds(0.0f, 0.0f);
    if (b.follow) SetResting(*b.follow, false); // rests again with all its riders
    else SetResting(b, false);
}

// Changes a body and its riders together, so they never disagree about resting. The still-step
// count and Bullet's timer restart in both directions.
void PhysicsWorld::SetResting(Body& s, bool rest) {
    s.stillSteps = 0;
    auto set = [rest](Body& x) {
        if (!x.object) return;
        x.object->forceActivationState(rest ? ISLAND_SLEEPING : ACTIVE_TAG);
        x.object->setDeactivationTime(0.0f);
    };
    set(s);
    for (Body* r : s.riders) set(*r);
}

// Wakes resting kinematic bodies whose bounds overlap the box grown by WakeMargin. Bullet skips a
// pair when both objects are inactive, so something new beside a sleeping body would otherwise go
// unnoticed. A rider that is hit wakes its whole group through solid().
void PhysicsWorld::StirNear(const btVector3& min, const btVector3& max) {
    struct Stir : btBroadphaseAabbCallback {
        PhysicsWorld* physics = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            Body* s = b ? b->solid() : nullptr;
            if (s && s->kind == Body::Kind::Kinematic && s->object &&
                s->object->getActivationState() == ISLAND_SLEEPING)
                physics->SetResting(*s, false);
            return true;
        }
    } stir;
    stir.physics = this;
    const btVector3 m(WakeMargin, WakeMargin, WakeMargin);
    broadphase->aabbTest(min - m, max + m, stir);
}

void PhysicsWorld::RemoveFromWorld(Body& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.object.get());
    b.inWorld = false;
    ListActive(b, false);
}

// Callers must have set removing on the bodies in leaving, since that flag picks the pairs to
// drop.
void PhysicsWorld::RemoveBatch(std::span<Body*> leaving) {
    // Their pairs go one by one (hash look-ups), then the bodies leave
    // without Bullet scanning every pair of the world for each of them.
    btBroadphasePairArray& all = pairCache->getOverlappingPairArray();
    // Pairs are copied out first, because removing one from the cache reorders the array being
    // scanned.
    pairList.clear();
    for (int i = 0; i < all.size(); ++i) {
        const Body* a = BodyOf(static_cast<const btCollisionObject*>(all[i].m_pProxy0->m_clientObject));
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(all[i].m_pProxy1->m_clientObject));
        if ((a && a->removing) || (b && b->removing)) pairList.push_back(all[i]);
    }
    for (const btBroadphasePair& p : pairList)
        pairCache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher.get());
    pairCache->pairsGone = true;
    for (Body* b : leaving) RemoveFromWorld(*b);
    pairCache->pairsGone = false;
}

// Components -------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->body) return;
    if (!freeSlots.empty()) {
        c->slot = freeSlots.back();
        freeSlots.pop_back();
        slots[c->slot] = c;
    } else {
        c->slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back(c);
    }
    Attach(c);
}

// Finds the collider a body. Under a Rigidbody, a solid collider joins that body's shape, while a
// trigger gets a kinematic rider of its own so it can report overlaps without adding mass or
// contacts. With no Rigidbody above, it becomes a static body. The slot must already be assigned.
void PhysicsWorld::Attach(Collider* c) {
    if (Rigidbody* rb = OwnerOf(c)) {
        Body& s = *rb->body;
        Unpark(s);
        if (c->isTrigger()) {
            Body* r = NewBody();
            r->kind = Body::Kind::Kinematic;
            r->trigger = true;
            r->rb = rb;
            r->follow = &s;
            r->tf = s.tf;
            r->colliders = {c};
            c->body = r;
            c->childIndex = 0;
            s.riders.push_back(r);
            Build(*r);
            if (s.inWorld) AddToWorld(*r);
        } else {
            s.colliders.push_back(c);
            c->body = &s;
            Build(s);
            if (s.object) s.object->activate(true);
        }
        return;
    }
    Body* b = NewBody();
    b->kind = Body::Kind::Static;
    b->trigger = c->isTrigger();
    b->tf = c->transform();
    b->colliders = {c};
    c->body = b;
    c->childIndex = 0;
    Build(*b);
    AddToWorld(*b);
    ListResting(*b, true);
    // A resting kinematic trigger it overlaps meets it on the next step.
    btVector3 mn, mx;
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), mn, mx);
    StirNear(mn, mx);
}

// Undoes Attach but leaves the slot and recorded pairs alone, so AddRigidbody can move a collider
// between bodies without ending its touches.
void PhysicsWorld::Detach(Collider* c) {
    Body* b = c->body;
    if (!b) return;
    c->body = nullptr;
    c->childIndex = -1;
    if (b->follow) {
        Body& s = *b->follow;
        s.riders.erase(std::remove(s.riders.begin(), s.riders.end(), b), s.riders.end());
        DeleteBody(b);
    } else if (b->rb) {
        Unpark(*b);
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), c), b->colliders.end());
        Build(*b);
    } else {
        DeleteBody(b);
    }
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Body* b = c->body;
    if (!b) return;
    // Sleepers that touch it hold pairs with it, and may lose their support.
    Unpark(*b->solid());
    btVector3 mn, mx;
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), mn, mx);
    WakeNear(mn, mx, b->solid());
    // Has to precede Detach and the release of the slot: the exit events read the collider's body,
    // and a later owner of the slot must not inherit its pairs.
    TakeExitsOf(c);
    Detach(c);
    slots[c->slot] = nullptr;
    freeSlots.push_back(c->slot);
    c->slot = UINT32_MAX;
    // During a step the events stay queued instead of running handlers in the middle of it.
    if (!stepping) Dispatch();
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    Body* b = c->body;
    if (!b) return;
    const bool triggerNow = c->isTrigger();
    // True when the trigger flag flipped, when a static collider has gained an owner, or when an
    // owned one has lost it.
    if (triggerNow != b->trigger || (b->rb == nullptr) == (OwnerOf(c) != nullptr)) {
        RemoveCollider(c); // becomes a different kind of body
        AddCollider(c);
        return;
    }
    Unpark(*b->solid());
    btVector3 mn, mx;
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), mn, mx);
    Build(*b);
    btVector3 nmn, nmx;
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), nmn, nmx);
    // The union of old and new bounds matters: a shrinking collider may drop what rested on its
    // old surface, and a growing one may reach new neighbours.
    mn.setMin(nmn);
    mx.setMax(nmx);
    WakeNear(mn, mx, b->solid());
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    if (rb->body) return;
    Body* s = NewBody();
    s->kind = rb->kinematic ? Body::Kind::Kinematic : Body::Kind::Dynamic;
    s->rb = rb;
    s->tf = rb->transform();
    // Set before the colliders are gathered, because OwnerOf ignores a Rigidbody without a body.
    rb->body = s;
    Build(*s);
    AddToWorld(*s);
    // Colliders below that now have this body as their nearest one move in.
    for (Collider* c : rb->GetComponentsInChildren<Collider>()) {
        // Skips colliders not added yet and those that belong to a Rigidbody further down.
        if (!c->body || OwnerOf(c) != rb) continue;
        Body* old = c->body;
        if (old->solid() == s) continue;
        Detach(c);
        Attach(c);
    }
    // RemoveRigidbody writes these fields back, so taking a Rigidbody out and adding it again
    // resumes its motion.
    s->object->setLinearVelocity(ToBt(rb->startVelocity));
    s->object->setAngularVelocity(ToBt(rb->startAngularVelocity));
    s->object->activate(true);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    Body* s = rb->body;
    if (!s) return;
    Unpark(*s);
    btVector3 mn, mx;
    s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), mn, mx);
    WakeNear(mn, mx, s);
    std::vector<Collider*> mine = s->colliders;
    for (Body* r : s->riders) mine.push_back(r->colliders.front());
    // All exits are taken before any collider loses its body, because each event records the
    // Rigidbody and velocity of both sides.
    for (Collider* c : mine) TakeExitsOf(c);
    for (Collider* c : mine) {
        Body* b = c->body;
        c->body = nullptr;
        c->childIndex = -1;
        if (b != s) DeleteBody(b);
    }
    s->riders.clear();
    rb->startVelocity = FromBt(s->object->getLinearVelocity());
    rb->startAngularVelocity = FromBt(s->object->getAngularVelocity());
    DeleteBody(s);
    // With the body gone, OwnerOf passes over this Rigidbody when the colliders are attached again
    // below.
    rb->body = nullptr;
    // Colliders that stay find their next owner, or become static.
    for (Collider* c : mine)
        if (c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy() && !c->IsDestroyPending()) Attach(c);
        else {
            slots[c->slot] = nullptr;
            freeSlots.push_back(c->slot);
            c->slot = UINT32_MAX;
        }
    if (!stepping) Dispatch();
}

// For changes that need a new Bullet object, such as switching between kinematic and dynamic.
// Velocities carry over only if the result is dynamic.
void PhysicsWorld::Rebuild(Body& b) {
    if (!b.rb || b.follow) return;
    Unpark(b);
    b.kind = b.rb->kinematic ? Body::Kind::Kinematic : Body::Kind::Dynamic;
    Build(b);
    b.object->activate(true);
}

// A rider wakes the body it follows. Parked bodies have to be brought back first, and kinematic
// ones go through SetResting so their riders wake too.
void PhysicsWorld::Wake(Body& b) {
    Body& s = *b.solid();
    if (s.parked) Unpark(s);
    else if (s.kind == Body::Kind::Kinematic && s.inWorld) SetResting(s, false);
    else if (s.inWorld) s.object->activate(true);
}

// Puts a dynamic body to rest at once by parking it with zero velocity. A sleepSpeed of zero or
// less means it may not sleep, so the request is ignored.
void PhysicsWorld::Sleep(Body& b) {
    if (b.kind != Body::Kind::Dynamic || !b.inWorld || b.rb->sleepSpeed <= 0.0f) return;
    b.object->setLinearVelocity(btVector3(0, 0, 0));
    b.object->setAngularVelocity(btVector3(0, 0, 0));
    std::vector<Body*> one{&b};
    Park(one);
}

void PhysicsWorld::Teleport(Body& b, const Vector3& position, const Quaternion& rotation) {
    b.tf->SetPositionAndRotation(position, rotation);
    if (b.parked) {
        Unpark(b); // notices the new pose
        return;
    }
    const btTransform t(ToBt(b.tf->rotation()), ToBt(b.tf->position()));
    b.object->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms;
    // setting both keeps the jump from counting as a huge speed.
    b.object->setInterpolationWorldTransform(t);
    b.seenPos = b.tf->position();
    b.seenRot = b.tf->rotation();
    b.object->activate(true);
    b.stillSteps = 0;
    PlaceRiders(b);
}

} // namespace engine::physics_detail
