// Sleeping bodies leave the simulation for the parked tree, with their
// pairs, and come back as one island when something wakes them.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Transform.h"

namespace engine::physics_detail {

// Sleeping -------------------------------------------------------------------------

void PhysicsWorld::Park(std::vector<Body*>& list) {
    if (list.empty()) return;
    MergeRestored();
    std::vector<Body*> leaving;
    leaving.reserve(list.size() * 2);
    for (Body* b : list) {
        // The flag lets the pair loop below recognise a leaving body without searching the list.
        // Riders leave together with the body they follow.
        b->removing = true;
        leaving.push_back(b);
        for (Body* r : b->riders) {
            r->removing = true;
            leaving.push_back(r);
        }
    }
    // Their pairs wait with them, so waking does not look like a new touch.
    std::size_t keep = 0;
    // A key packs two collider slots, one in each 32-bit half: 0x0000000500000009 means slots 5
    // and 9. Pairs that stay are moved down in place, in their old order.
    for (const PairRec& p : pairs) {
        Collider* ca = slots[static_cast<std::uint32_t>(p.key >> 32)];
        Collider* cb = slots[static_cast<std::uint32_t>(p.key)];
        Body* ba = ca ? ca->body : nullptr;
        Body* bb = cb ? cb->body : nullptr;
        const bool ra = ba && ba->removing, rb = bb && bb->removing;
        if (ra) ba->frozen.push_back(p);
        // A pair between two leaving bodies is stored on both, so whichever wakes first finds the
        // other. A pair within one body is stored once.
        if (rb && bb != ba) bb->frozen.push_back(p);
        if (!ra && !rb) pairs[keep++] = p;
    }
    pairs.resize(keep);
    RemoveBatch(leaving);
    for (Body* b : leaving) {
        b->removing = false;
        btVector3 mn, mx;
        b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), mn, mx);
        // The leaf carries the body pointer, which the queries and WakeNear read back from
        // n->data.
        b->leaf = parkedTree.insert(btDbvtVolume::FromMM(mn, mx), b);
        parkedLayers |= b->layerBits;
        b->parked = true;
        if (!b->follow) ListResting(*b, true);
    }
}

void PhysicsWorld::Unpark(Body& b) {
    if (!b.parked) return;
    wakeQueue.push_back(&b);
    ProcessWakeQueue();
}

void PhysicsWorld::ProcessWakeQueue() {
    if (wakeQueue.empty()) return;
    while (!wakeQueue.empty()) {
        Body* b = wakeQueue.back();
        wakeQueue.pop_back();
        // A body can be queued several times, by several neighbours. Only its first turn finds it
        // parked, which also ends the loop for bodies that touch each other.
        if (!b->parked) continue;
        auto leave = [&](Body& x) {
            parkedTree.remove(x.leaf);
            x.leaf = nullptr;
            x.parked = false;
            AddToWorld(x);
        };
        leave(*b);
        ListResting(*b, false);
        for (Body* r : b->riders) leave(*r);
        b->object->activate(true);
        // Moved by the game while it slept.
        const Vector3 p = b->tf->position();
        const Quaternion q = b->tf->rotation();
        // Both poses are set, so the jump does not count as motion between them.
        if (!SamePose(p, q, b->seenPos, b->seenRot)) {
            const btTransform t(ToBt(q), ToBt(p));
            b->object->setWorldTransform(t);
            b->object->setInterpolationWorldTransform(t);
            b->seenPos = p;
            b->seenRot = q;
            PlaceRiders(*b);
        }
        // What touched it wakes with it, as one island.
        auto thaw = [&](Body& x) {
            for (const PairRec& pr : x.frozen) {
                restored.push_back(pr);
                for (std::uint32_t s : {static_cast<std::uint32_t>(pr.key >> 32), static_cast<std::uint32_t>(pr.key)}) {
                    Collider* c = ColliderInSlot(s);
                    // The slot may have lost its collider, or the collider its body, during the
                    // sleep. A rider is traded for the body it belongs to, as that is what wakes.
                    Body* other = c && c->body ? c->body->solid() : nullptr;
                    if (other && other != b && other->parked) wakeQueue.push_back(other);
                }
            }
            x.frozen.clear();
        };
        thaw(*b);
        for (Body* r : b->riders) thaw(*r);
    }
    // The mask only gains bits while bodies are parked and is cleared once the tree is empty. In
    // between it may name layers that have left, which costs a needless walk but misses nothing.
    if (parkedTree.empty()) parkedLayers = 0;
    MergeRestored();
}

void PhysicsWorld::WakeNear(const btVector3& min, const btVector3& max, const Body* except) {
    StirNear(min, max);
    if (parkedTree.empty()) return;
    struct Collect : btDbvt::ICollide {
        std::vector<Body*>* out = nullptr;
        const Body* skip = nullptr;
        // Only queues the bodies. Waking them here would remove leaves from the tree while it is
        // being walked.
        void Process(const btDbvtNode* n) override {
            Body* b = static_cast<Body*>(n->data)->solid();
            if (b != skip) out->push_back(b);
        }
    } collect;
    collect.out = &wakeQueue;
    collect.skip = except;
    const btVector3 m(WakeMargin, WakeMargin, WakeMargin);
    parkedTree.collideTVNoStackAlloc(parkedTree.m_root, btDbvtVolume::FromMM(min - m, max + m), treeStack, collect);
    ProcessWakeQueue();
}

} // namespace engine::physics_detail
