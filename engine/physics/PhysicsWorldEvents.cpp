// Enter and exit callbacks, derived from Bullet's contact manifolds: the
// pairs touching after a step are compared with those of the step before.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {
// A pair starts touching closer than this; once touching it stays so while
// Bullet keeps any contact point, so resting contacts do not flicker.
constexpr float EnterDistance = 0.005f;

// Before the step: by now the solver has already stopped what hit something.
Vector3 VelocityOf(Body* body) {
    // A rider answers with the velocity of the body it follows. Static, kinematic and unlisted
    // bodies count as standing still.
    const Body* b = body ? body->solid() : nullptr;
    return b && b->kind == Body::Kind::Dynamic && b->activeSlot >= 0 ? FromBt(b->stepVelocity) : Vector3::zero();
}
} // namespace

// Folds the restored pairs into pairs, which must stay sorted by key and free of duplicates for
// DiffTouches. Pairs 2, 5 with restored 5, 3 become 2, 3, 5.
void PhysicsWorld::MergeRestored() {
    if (restored.empty()) return;
    std::sort(restored.begin(), restored.end());
    pairScratch.clear();
    std::merge(pairs.begin(), pairs.end(), restored.begin(), restored.end(), std::back_inserter(pairScratch));
    auto end = std::unique(pairScratch.begin(), pairScratch.end(),
                           [](const PairRec& a, const PairRec& b) { return a.key == b.key; });
    pairScratch.erase(end, pairScratch.end());
    pairs.swap(pairScratch);
    restored.clear();
}

// Turns Bullet's manifolds into one Touch per collider pair, sorted by key. Compound bodies can
// produce points for several collider pairs in one manifold, so points are collected singly first
// and then grouped.
void PhysicsWorld::CollectTouches() {
    touchScratch.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // A manifold can exist without contact points while only the bounds overlap.
        if (n == 0) continue;
        const Body* b0 = BodyOf(m->getBody0());
        const Body* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        const bool trigger = b0->trigger || b1->trigger;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderAt(*b0, pt.m_index0);
            Collider* c1 = ColliderAt(*b1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower slot is made side a whatever order Bullet used, so a pair looks the same
            // in each step. Position and normal are swapped to match: the point lies on a and the
            // normal points towards a.
            const bool flip = c0->slot > c1->slot;
            TouchPoint t;
            t.rec = {PairKey(c0->slot, c1->slot), trigger};
            t.a = flip ? c1 : c0;
            t.b = flip ? c0 : c1;
            // Bullet's normal points from body 1 to body 0.
            const btVector3 normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            t.contact = {FromBt(flip ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()), FromBt(normal),
                         pt.getDistance()};
            t.close = pt.getDistance() < EnterDistance;
            touchScratch.push_back(t);
        }
    }
    // The stable sort keeps Bullet's point order within a pair, so which contacts fit under
    // MaxContacts does not depend on the sort.
    std::stable_sort(touchScratch.begin(), touchScratch.end(),
                     [](const TouchPoint& x, const TouchPoint& y) { return x.rec.key < y.rec.key; });
    touches.clear();
    for (const TouchPoint& t : touchScratch) {
        if (!touches.empty() && touches.back().rec.key == t.rec.key) {
            Touch& into = touches.back();
            if (into.count < Collision::MaxContacts) into.contacts[static_cast<std::size_t>(into.count++)] = t.contact;
            // Points beyond the contact limit still count towards closeness.
            into.close = into.close || t.close;
        } else {
            Touch& into = touches.emplace_back();
            into.rec = t.rec;
            into.a = t.a;
            into.b = t.b;
            into.contacts[0] = t.contact;
            into.count = 1;
            into.close = t.close;
        }
    }
}

PendingEvent PhysicsWorld::MakeEvent(bool enter, bool trigger, Collider* a, Collider* b) {
    PendingEvent e;
    e.enter = enter;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    e.aBody = a->body ? a->body->rb : nullptr;
    e.bBody = b->body ? b->body->rb : nullptr;
    // The velocity of b as seen from a: if a moves at (3, 0, 0) and b is static, this is (-3, 0,
    // 0).
    e.relativeVelocity = VelocityOf(b->body) - VelocityOf(a->body);
    return e;
}

// Walks the old pairs and new touches together, both in ascending key order. A key found only in
// pairs is an exit, one found only in touches is an enter, and one in both carries on silently.
void PhysicsWorld::DiffTouches() {
    pairScratch.clear();
    std::size_t i = 0, j = 0;
    auto exitOf = [&](const PairRec& p) {
        Collider* a = ColliderInSlot(static_cast<std::uint32_t>(p.key >> 32));
        Collider* b = ColliderInSlot(static_cast<std::uint32_t>(p.key));
        if (a && b) events.push_back(MakeEvent(false, p.trigger, a, b));
    };
    while (i < pairs.size() || j < touches.size()) {
        if (j == touches.size() || (i < pairs.size() && pairs[i].key < touches[j].rec.key)) {
            exitOf(pairs[i++]);
        } else if (i == pairs.size() || touches[j].rec.key < pairs[i].key) {
            const Touch& t = touches[j++];
            // Not recorded either, so it can still enter later. A pair first seen at 0.01 stays
            // silent, enters at 0.004, and remains touching at 0.01 until its contact points are
            // gone.
            if (!t.close) continue;
            PendingEvent e = MakeEvent(true, t.rec.trigger, t.a, t.b);
            e.contacts = t.contacts;
            e.contactCount = t.count;
            events.push_back(std::move(e));
            pairScratch.push_back(t.rec);
        } else {
            pairScratch.push_back(touches[j].rec);
            ++i;
            ++j;
        }
    }
    pairs.swap(pairScratch);
}

// Queues exits for the pairs of c and removes them, keeping the rest in order. Restored pairs are
// merged first so that c's are not missed. Needs c's slot and body to be intact.
void PhysicsWorld::TakeExitsOf(const Collider* c) {
    MergeRestored();
    std::size_t keep = 0;
    for (const PairRec& p : pairs) {
        const auto hi = static_cast<std::uint32_t>(p.key >> 32), lo = static_cast<std::uint32_t>(p.key);
        if (hi != c->slot && lo != c->slot) {
            pairs[keep++] = p;
            continue;
        }
        Collider* a = ColliderInSlot(hi);
        Collider* b = ColliderInSlot(lo);
        if (a && b) events.push_back(MakeEvent(false, p.trigger, a, b));
    }
    pairs.resize(keep);
}

void PhysicsWorld::Dispatch() {
    // Handlers may disable or destroy colliders, which queues more exits:
    // the outermost call delivers them in order.
    if (dispatching) return;
    dispatching = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Copied, and looped by index, because a handler can append events and make the vector
        // reallocate.
        const PendingEvent e = events[i];
        Deliver(e);
    }
    events.clear();
    dispatching = false;
}

namespace {
// Handlers may add, remove or disable components or destroy the object, so the size, the enabled
// state and the alive reference are checked again on every turn.
template <class I, class F>
void DeliverTo(GameObject* go, F&& call) {
    if (!go) return;
    const Ref<GameObject> alive(go);
    for (std::size_t k = 0; alive && k < go->components().size(); ++k) {
        Component* comp = go->components()[k].get();
        if (!comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
        if (auto* receiver = dynamic_cast<I*>(comp)) call(receiver);
    }
}

// Tells the collider's own object, then the Rigidbody's object if that is a different one, so
// nobody hears an event twice.
template <class I, class F>
void DeliverSide(Collider* self, Rigidbody* body, F&& call) {
    GameObject* own = self->gameObject();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    DeliverTo<I>(own, call);
    if (bodyObject && bodyObject != own) DeliverTo<I>(bodyObject, call);
}
} // namespace

// Side a hears about b first, then b about a. Exits are still delivered after a collider has lost
// its body, since removal detaches it before dispatching.
void PhysicsWorld::Deliver(const PendingEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.enter && (!a->body || !b->body)) return; // one left before its turn came
    if (e.trigger) {
        DeliverSide<ITriggerEvents>(a, e.aBody.get(), [&](ITriggerEvents* r) {
            if (e.enter) r->OnTriggerEnter(b);
            else r->OnTriggerExit(b);
        });
        // The handlers on side a may have destroyed either collider.
        if (!e.a || !e.b) return;
        DeliverSide<ITriggerEvents>(b, e.bBody.get(), [&](ITriggerEvents* r) {
            if (e.enter) r->OnTriggerEnter(a);
            else r->OnTriggerExit(a);
        });
        return;
    }
    Collision seenByA;
    seenByA.collider = b;
    seenByA.rigidbody = e.bBody.get();
    seenByA.gameObject = b->gameObject();
    seenByA.relativeVelocity = e.relativeVelocity;
    seenByA.contactCount = e.contactCount;
    seenByA.contacts = e.contacts;
    // The same contact from the other side: collider, Rigidbody and object are exchanged, while
    // relative velocity and normals change sign. Contact positions stay as they are.
    Collision seenByB = seenByA;
    seenByB.collider = a;
    seenByB.rigidbody = e.aBody.get();
    seenByB.gameObject = a->gameObject();
    seenByB.relativeVelocity = -e.relativeVelocity;
    for (int i = 0; i < e.contactCount; ++i) seenByB.contacts[static_cast<std::size_t>(i)].normal = -e.contacts[static_cast<std::size_t>(i)].normal;
    DeliverSide<ICollisionEvents>(a, e.aBody.get(), [&](ICollisionEvents* r) {
        if (e.enter) r->OnCollisionEnter(seenByA);
        else r->OnCollisionExit(seenByA);
    });
    if (!e.a || !e.b) return;
    DeliverSide<ICollisionEvents>(b, e.bBody.get(), [&](ICollisionEvents* r) {
        if (e.enter) r->OnCollisionEnter(seenByB);
        else r->OnCollisionExit(seenByB);
    });
}

} // namespace engine::physics_detail
