// One fixed step: what the game moved goes to Bullet, Bullet steps, what it
// moved comes back, and the touches become events.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {

namespace {
// Resting and static bodies whose transforms are compared per step; the
// rest wait their turn (Physics::SyncTransforms checks all at once).
constexpr std::size_t RestingChecksPerStep = 32;
// A kinematic body left alone this many steps rests: one whole still step
// first, so Bullet has taken its speed down to zero.
constexpr int StillStepsToRest = 2;
} // namespace

// Per step -------------------------------------------------------------------------

void PhysicsWorld::PlaceRiders(Body& b) {
    if (b.riders.empty()) return;
    const btTransform& pose = b.object->getWorldTransform();
    for (Body* r : b.riders) {
        r->object->setWorldTransform(pose * r->offset);
        r->object->activate(true); // its bounds follow on this step
    }
}

void PhysicsWorld::SyncMoving(Body& b) {
    const int layer = b.tf->gameObject()->layer();
    const bool kinematic = b.kind == Body::Kind::Kinematic;
    const bool atRest = kinematic && b.object->getActivationState() == ISLAND_SLEEPING;
    // A resting kinematic body costs a walk up its parents until the game
    // touches one of them.
    if (atRest && !b.hasMove && layer == b.layer && !b.tf->ChangedSince(b.seenChange)) return;
    const bool relayered = layer != b.layer;
    if (relayered) {
        b.layer = layer;
        world->refreshBroadphaseProxy(b.object.get());
        for (Body* r : b.riders) {
            r->layer = layer;
            world->refreshBroadphaseProxy(r->object.get());
        }
    }
    btRigidBody& o = *b.object;
    const btTransform before = o.getWorldTransform();
    bool moved = false;
    if (b.hasMove) {
        b.hasMove = false;
        o.setWorldTransform(b.move);
        // A kinematic body keeps the old pose as its start, so Bullet
        // derives the velocity that pushes what it meets.
        if (b.kind == Body::Kind::Dynamic) {
            o.setInterpolationWorldTransform(b.move);
            o.activate(true);
        }
        b.tf->SetPositionAndRotation(FromBt(b.move.getOrigin()), FromBt(b.move.getRotation()));
        b.seenPos = b.tf->position();
        b.seenRot = b.tf->rotation();
        moved = true;
    } else {
        const Vector3 p = b.tf->position();
        const Quaternion q = b.tf->rotation();
        if (!SamePose(p, q, b.seenPos, b.seenRot)) {
            const btTransform t(ToBt(q), ToBt(p));
            o.setWorldTransform(t);
            o.setInterpolationWorldTransform(t);
            if (b.kind == Body::Kind::Dynamic) o.activate(true);
            b.seenPos = p;
            b.seenRot = q;
            moved = true;
        }
    }
    if (kinematic) {
        b.seenChange = Transform::changeCount();
        if (moved || relayered) {
            if (atRest) SetResting(b, false);
            b.stillSteps = 0;
        } else if (!atRest && ++b.stillSteps >= StillStepsToRest) {
            SetResting(b, true);
        }
    }
    if (moved) PlaceRiders(b);
    const bool awake = b.kind == Body::Kind::Dynamic && o.isActive();
    if ((!moved && !awake) || parkedTree.empty()) return;

    // Swept bounds for this step: where it is, where its speed takes it,
    // and (when it jumped) where it was.
    const float dt = Time::fixedDeltaTime();
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    if (moved) {
        btVector3 bmn, bmx;
        o.getCollisionShape()->getAabb(before, bmn, bmx);
        mn.setMin(bmn);
        mx.setMax(bmx);
    }
    for (Body* r : b.riders) {
        btVector3 rmn, rmx;
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), rmn, rmx);
        mn.setMin(rmn);
        mx.setMax(rmx);
    }
    if (awake) {
        const btVector3 step = o.getLinearVelocity() * dt;
        const float turn = o.getAngularVelocity().length() * dt * 0.5f * (mx - mn).length();
        const btVector3 spin(turn, turn, turn);
        mn += step.absolute() * -1.0f - spin;
        mx += step.absolute() + spin;
    }
    struct Collect : btDbvt::ICollide {
        std::vector<Body*>* out = nullptr;
        void Process(const btDbvtNode* n) override { out->push_back(static_cast<Body*>(n->data)->solid()); }
    } collect;
    collect.out = &wakeQueue;
    const btVector3 m(WakeMargin, WakeMargin, WakeMargin);
    parkedTree.collideTVNoStackAlloc(parkedTree.m_root, btDbvtVolume::FromMM(mn - m, mx + m), treeStack, collect);
}

void PhysicsWorld::CheckResting(std::size_t budget) {
    budget = std::min(budget, resting.size());
    for (std::size_t k = 0; k < budget && !resting.empty(); ++k) {
        if (restCursor >= resting.size()) restCursor = 0;
        CheckRestingBody(*resting[restCursor++]);
    }
}

void PhysicsWorld::CheckRestingBody(Body& b) {
    const Transform* tf = b.rb ? b.tf : b.colliders.front()->transform();
    const int layer = tf->gameObject()->layer();
    const Vector3 p = tf->position();
    const Quaternion q = tf->rotation();
    const bool moved = !SamePose(p, q, b.seenPos, b.seenRot);
    if (!moved && layer == b.layer) return;
    if (b.parked) {
        Unpark(b); // takes the new pose; SyncMoving sees the layer
        return;
    }
    btVector3 mn, mx;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), mn, mx);
    if (moved) {
        const btTransform t = btTransform(ToBt(q), ToBt(p)) * b.offset;
        b.object->setWorldTransform(t);
        b.object->setInterpolationWorldTransform(t);
        world->updateSingleAabb(b.object.get());
        b.seenPos = p;
        b.seenRot = q;
    }
    if (layer != b.layer) {
        b.layer = layer;
        b.layerBits = 1u << layer;
        world->refreshBroadphaseProxy(b.object.get());
    }
    btVector3 nmn, nmx;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), nmn, nmx);
    mn.setMin(nmn);
    mx.setMax(nmx);
    WakeNear(mn, mx, &b);
}

void PhysicsWorld::WriteBack(Body& b) {
    const btTransform& t = b.object->getWorldTransform();
    const Vector3 p = FromBt(t.getOrigin());
    const Quaternion q = FromBt(t.getRotation());
    if (SamePose(p, q, b.seenPos, b.seenRot)) return;
    b.tf->SetPositionAndRotation(p, q);
    b.seenPos = b.tf->position();
    b.seenRot = b.tf->rotation();
    PlaceRiders(b);
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    stepping = true;
    for (std::size_t i = 0; i < active.size(); ++i) SyncMoving(*active[i]);
    CheckResting(RestingChecksPerStep);
    ProcessWakeQueue();

    for (Body* b : active) b->stepVelocity = b->object->getLinearVelocity();
    world->stepSimulation(dt, 0, dt);

    sleepers.clear();
    for (Body* b : active) {
        if (b->kind != Body::Kind::Dynamic) continue;
        const int state = b->object->getActivationState();
        if (state == ISLAND_SLEEPING) {
            WriteBack(*b);
            sleepers.push_back(b);
        } else if (b->object->isActive()) {
            WriteBack(*b);
        }
    }
    CollectTouches();
    DiffTouches();
    if (!sleepers.empty()) Park(sleepers);
    stepping = false;
    Dispatch();
}

} // namespace engine::physics_detail
