// Push limits, applied between Bullet's contact solver and its integration:
// the solver answers every contact as hard as the bodies' speeds ask, so a
// body steered at speed into a crowd hurls it. The bodies in touch with a
// limited body (and, through them, the rest of its heap) are held to the
// limit, both their velocity and the overlap push the solver applied.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

const Rigidbody* OwnerOf(const btRigidBody* o) {
    const Body* b = BodyOf(o);
    return b ? b->rb : nullptr;
}

float LimitOf(const btRigidBody* o) {
    const Rigidbody* rb = OwnerOf(o);
    return rb ? rb->pushLimit() : 0.0f;
}

bool Moves(const btRigidBody* o) { return !o->isStaticOrKinematicObject(); }

/// A body the limits may hold back: a moving one that is not itself a
/// limiter steered by someone else (a dragged body keeps its own speed).
bool Holdable(const btRigidBody* o) {
    if (!Moves(o)) return false;
    const Rigidbody* rb = OwnerOf(o);
    return !rb || rb->pushLimit() <= 0.0f || rb->pushLimitIncludesSelf();
}

} // namespace

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    limited.clear();
    touching.clear();
    bool anyLimit = false;
    btDispatcher* d = getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* a = btRigidBody::upcast(const_cast<btCollisionObject*>(m->getBody0()));
        auto* b = btRigidBody::upcast(const_cast<btCollisionObject*>(m->getBody1()));
        if (!a || !b || !a->hasContactResponse() || !b->hasContactResponse()) continue;
        // Bullet wakes a heap as one island: a touch with nothing awake in it moves nothing.
        if (!a->isActive() && !b->isActive()) continue;
        touching.emplace_back(a, b);
        anyLimit = anyLimit || LimitOf(a) > 0.0f || LimitOf(b) > 0.0f;
    }
    if (anyLimit) {
        auto find = [this](const btRigidBody* o) {
            return std::find_if(limited.begin(), limited.end(), [o](const Limited& l) { return l.body == o; });
        };
        auto hold = [&](btRigidBody* o, float speed) {
            auto it = find(o);
            if (it == limited.end()) {
                limited.push_back({o, o->getWorldTransform().getOrigin(), speed});
                return true;
            }
            if (speed < it->speed) it->speed = speed;
            return false;
        };
        // The limiters' own touches first, then outwards through the heap.
        for (auto [a, b] : touching)
            for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
                const float speed = LimitOf(x);
                if (speed <= 0.0f || !Holdable(y)) continue;
                hold(y, speed);
                if (OwnerOf(x)->pushLimitIncludesSelf() && Moves(x)) hold(x, speed);
            }
        for (bool grew = true; grew;) {
            grew = false;
            for (auto [a, b] : touching)
                for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
                    auto held = find(x);
                    if (held != limited.end() && Holdable(y)) grew = hold(y, held->speed) || grew;
                }
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);

    const float dt = solverInfo.m_timeStep;
    for (const Limited& l : limited) {
        btVector3 v = l.body->getLinearVelocity();
        if (const float speed = v.length(); speed > l.speed) {
            v *= l.speed / speed;
            l.body->setLinearVelocity(v);
        }
        // Spun up, a body would tumble on at speed once the touch is over:
        // its rim is held to the limit too.
        btVector3 centre;
        btScalar radius = 0;
        l.body->getCollisionShape()->getBoundingSphere(centre, radius);
        const btVector3 w = l.body->getAngularVelocity();
        if (const float most = l.speed / std::max(radius, btScalar(0.1)); w.length() > most)
            l.body->setAngularVelocity(w * (most / w.length()));
        // The solver may already have moved the body out of an overlap; the
        // whole step, that and what the velocity adds, stays within the limit.
        btTransform t = l.body->getWorldTransform();
        btVector3 step = t.getOrigin() - l.before + v * dt;
        const float most = l.speed * dt;
        if (const float length = step.length(); length > most) {
            step *= most / length;
            t.setOrigin(l.before + step - v * dt);
            l.body->setWorldTransform(t);
        }
    }
}

} // namespace engine::physics_detail
