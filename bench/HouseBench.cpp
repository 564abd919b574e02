// The "house" physics workload (bench/HouseWorkload.h). bench_house builds it
// through the engine's components and frame loop; bench_house_bullet builds
// the same world on Bullet directly and prints our cost as a ratio of it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchHarness.h"
#include "bench/HouseWorkload.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/FrameLoop.h"

#ifdef PLAYHOUSE_HOUSE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

using engine::Vector3;

Vector3 V(const house::V3& v) { return {v.x, v.y, v.z}; }

/// Steps 1–4 of every frame, timed on their own.
class HouseDriver : public engine::Component {
public:
    // Does the scripted work of one frame: steer the dragged box, move the characters, cast the
    // ray. RunBullet repeats these steps in the same order, so a change here needs the same change
    // there.
    void Update() override {
        const double start = bench::NowUs();
        const double t = frame / 60.0;
        const Vector3 p = dragged->position();
        // Closes the gap at 20 times its length per second, a third of it per 1/60 s step: a gap
        // of 0.3 gives speed 6 and a move of 0.1.
        dragged->SetVelocity((V(house::DragTarget(t)) - p) * 20.0f);
        for (std::size_t c = 0; c < characters.size(); ++c)
            characters[c]->SetPosition(V(house::Character(static_cast<int>(c), t)));
        const Vector3 camera = V(house::Camera);
        // The mask has only the receiver layer's bit set, so the room, the boxes and the
        // characters do not count as hits.
        lastHits = engine::Physics::RaycastNonAlloc(engine::Ray(camera, p - camera), hits, house::RayLength,
                                                    1 << house::ReceiverLayer);
        workUs = bench::NowUs() - start;
        ++frame;
    }

    // Must be set before the first frame step, since Update uses it unchecked.
    engine::Rigidbody* dragged = nullptr;
    // The index is the character number passed to house::Character, so the order of insertion
    // matters.
    std::vector<engine::Transform*> characters;
    std::array<engine::RaycastHit, house::MaxHits> hits{};
    int lastHits = 0;
    // Holds the latest frame only; RunEngine reads it right after each step.
    double workUs = 0;
    int frame = 0;
};

// Builds the workload with n resting boxes from components, steps it 1920 times and keeps the
// figures of the last 1800. The frame time includes HouseDriver's Update, so the work time is a
// part of it and not an addition.
house::Run RunEngine(int n) {
    engine::World world;
    world.CreateScene("House");
    engine::Physics::SetGravity({0, house::Gravity, 0});
    // Friction 0.5 on every side, multiplied, as Bullet's own default does.
    engine::PhysicMaterial surface;
    surface.dynamicFriction = surface.staticFriction = house::Friction;
    surface.bounciness = 0;
    // Multiplying gives 0.5 * 0.5 = 0.25 for a touching pair; another combine mode would make the
    // boxes slide differently from those in RunBullet.
    surface.frictionCombine = surface.bounceCombine = engine::PhysicMaterialCombine::Multiply;

    auto box = [&](const house::V3& c, int layer) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform()->SetPosition(V(c));
        return go;
    };
    auto shape = [&](engine::GameObject* go, const house::V3& half) {
        auto* col = go->AddComponent<engine::BoxCollider>();
        // The workload stores half extents while SetSize takes full ones: a half of 0.15 becomes
        // 0.3.
        col->SetSize(V(half) * 2.0f);
        col->SetMaterial(&surface);
    };
    for (const house::BoxSpec& s : house::StaticWorld()) shape(box(s.center, house::WorldLayer), s.half);
    for (const house::BoxSpec& s : house::Receivers()) shape(box(s.center, house::ReceiverLayer), s.half);
    const house::V3 half{house::BoxHalf, house::BoxHalf, house::BoxHalf};
    for (int j = 0; j < n; ++j) {
        engine::GameObject* go = box(house::RestingBox(j), house::WorldLayer);
        go->AddComponent<engine::Rigidbody>();
        shape(go, half);
    }
    engine::GameObject* dragged = box(house::DragStart, house::WorldLayer);
    auto* draggedBody = dragged->AddComponent<engine::Rigidbody>();
    // The counterpart of DISABLE_DEACTIVATION in RunBullet, for a body that is given a new
    // velocity every frame.
    draggedBody->SetSleepThreshold(0);
    shape(dragged, half);

    engine::GameObject* driverObject = engine::GameObject::Create("Driver");
    auto* driver = driverObject->AddComponent<HouseDriver>();
    driver->dragged = draggedBody;
    for (int c = 0; c < 5; ++c) {
        engine::GameObject* go = box(house::Character(c, 0), house::WorldLayer);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        // Total height, caps included; RunBullet has to pass the same capsule in another form.
        capsule->SetHeight(1.6f);
        capsule->SetDirection(1);
        driver->characters.push_back(go->transform());
    }

    house::Run run;
    run.frame.Reserve(house::MeasuredFrames);
    run.work.Reserve(house::MeasuredFrames);
    const int last = house::WarmUpFrames + house::MeasuredFrames - 1;
    for (int f = 0; f <= last; ++f) {
        const double us = bench::TimeUs([] { engine::FrameLoop::Step(1.0f / 60.0f); });
        if (f < house::WarmUpFrames) continue;
        run.frame.Add(us);
        run.work.Add(driver->workUs);
        run.hits += driver->lastHits;
        run.hitFrames += driver->lastHits > 0;
        // The awake counts are taken after the first and the last measured step, outside the timed
        // call, and show how far the boxes have settled.
        if (f == house::WarmUpFrames) run.awakeFirst = engine::Physics::awakeBodyCount();
        if (f == last) run.awakeLast = engine::Physics::awakeBodyCount();
    }
    return run;
}

#ifdef PLAYHOUSE_HOUSE_BULLET

btVector3 B(const house::V3& v) { return {v.x, v.y, v.z}; }

// Builds and steps the same world with Bullet's own classes, filling the same Run fields as
// RunEngine so that the two can be compared.
house::Run RunBullet(int n) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, house::Gravity, 0));
    world.setForceUpdateAllAabbs(false); // the best plain Bullet does here
    constexpr int ReceiverGroup = 1 << house::ReceiverLayer;

    // Bodies keep plain pointers to their shapes. Declared in this order, the bodies are destroyed
    // first and the shapes after them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Mass 0 makes a static body, which needs no inertia. Group 0 leaves the choice of collision
    // filter to Bullet; another value puts the body in that group and lets it meet all others.
    auto add = [&](btCollisionShape* s, const house::V3& at, float mass, int group) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        // Without a motion state the body's own world transform is the only one, which is why the
        // frame loop reads and writes it directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), B(at));
        info.m_friction = house::Friction;
        info.m_restitution = 0;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        if (group) world.addRigidBody(body, group, btBroadphaseProxy::AllFilter);
        else world.addRigidBody(body);
        return body;
    };
    auto boxShape = [&](const house::V3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(B(half)));
        shapes.back()->setMargin(house::BoxMargin(half));
        return shapes.back().get();
    };
    for (const house::BoxSpec& s : house::StaticWorld()) add(boxShape(s.half), s.center, 0, 0);
    for (const house::BoxSpec& s : house::Receivers()) add(boxShape(s.half), s.center, 0, ReceiverGroup);
    const house::V3 half{house::BoxHalf, house::BoxHalf, house::BoxHalf};
    // One shape serves all resting boxes and the dragged one, as they have the same size.
    btCollisionShape* cube = boxShape(half);
    for (int j = 0; j < n; ++j) add(cube, house::RestingBox(j), 1, 0);
    btRigidBody* dragged = add(cube, house::DragStart, 1, 0);
    dragged->setActivationState(DISABLE_DEACTIVATION);
    // Bullet takes the height of the middle part without the caps: 1.6 - 2 * 0.3 = 1.0.
    shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.0f));
    btCollisionShape* capsule = shapes.back().get();
    std::vector<btRigidBody*> characters;
    for (int c = 0; c < 5; ++c) {
        btRigidBody* k = add(capsule, house::Character(c, 0), 0, 0);
        // Bullet sorts a body as static or not when it is added. Mass 0 made this one static, so
        // it is taken out, switched to kinematic and added again.
        world.removeRigidBody(k);
        k->setCollisionFlags((k->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        // With the forced update of all bounds turned off, Bullet refreshes only those of active
        // objects, so a character that fell asleep would move without its bounds.
        k->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(k);
        characters.push_back(k);
    }

    btCollisionWorld::AllHitsRayResultCallback ray(btVector3(0, 0, 0), btVector3(0, 0, 0));
    std::array<int, 64> order{};
    // Counts dynamic bodies that are active. The characters are active too but kinematic, so they
    // are left out.
    auto awake = [&] {
        int count = 0;
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = world.getCollisionObjectArray()[i];
            if (!o->isStaticOrKinematicObject() && o->isActive()) ++count;
        }
        return count;
    };

    house::Run run;
    run.frame.Reserve(house::MeasuredFrames);
    run.work.Reserve(house::MeasuredFrames);
    const int last = house::WarmUpFrames + house::MeasuredFrames - 1;
    for (int f = 0; f <= last; ++f) {
        const double start = bench::NowUs();
        const double t = f / 60.0;
        const btVector3 p = dragged->getWorldTransform().getOrigin();
        dragged->setLinearVelocity((B(house::DragTarget(t)) - p) * 20.0f);
        for (int c = 0; c < 5; ++c)
            characters[static_cast<std::size_t>(c)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), B(house::Character(c, t))));
        const btVector3 from = B(house::Camera);
        const btVector3 to = from + (p - from).normalized() * house::RayLength;
        ray.m_rayFromWorld = from;
        ray.m_rayToWorld = to;
        // The callback is reused and appends its hits, so without these resets earlier frames'
        // hits would be counted again.
        ray.m_collisionObjects.clear();
        ray.m_hitFractions.clear();
        ray.m_hitNormalWorld.clear();
        ray.m_hitPointWorld.clear();
        ray.m_collisionObject = nullptr;
        ray.m_closestHitFraction = 1;
        ray.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        ray.m_collisionFilterMask = ReceiverGroup;
        world.rayTest(from, to, ray);
        // Unordered from Bullet: the nearest five, sorted.
        const int found = std::min(ray.m_hitFractions.size(), static_cast<int>(order.size()));
        // Sorts indices, because the hit data lies in parallel arrays that must stay aligned. The
        // 64 slots are ample for 20 receivers.
        for (int i = 0; i < found; ++i) order[static_cast<std::size_t>(i)] = i;
        const int kept = std::min(found, house::MaxHits);
        std::partial_sort(order.begin(), order.begin() + kept, order.begin() + found,
                          [&](int a, int b) { return ray.m_hitFractions[a] < ray.m_hitFractions[b]; });
        const double work = bench::NowUs() - start;
        // Zero substeps makes Bullet advance by exactly the time given, in one step, with no
        // interpolation or carried-over time.
        world.stepSimulation(1.0f / 60.0f, 0);
        // Measured from the same start as work, so it covers both, just as the engine's frame time
        // does.
        const double frame = bench::NowUs() - start;
        bench::DoNotOptimize(order);
        if (f < house::WarmUpFrames) continue;
        run.frame.Add(frame);
        run.work.Add(work);
        run.hits += kept;
        run.hitFrames += kept > 0;
        if (f == house::WarmUpFrames) run.awakeFirst = awake();
        if (f == last) run.awakeLast = awake();
    }
    // The bodies are destroyed before the world, so the world must let go of them first.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    return run;
}

#endif

} // namespace

int main() {
    engine::RegisterEngineComponents();
    // With Bullet compiled in, the printed line carries Bullet's figures, and the engine appears
    // only through its median and the ratio: 300 against 200 gives 1.50, and above 1 the engine is
    // slower.
    for (int n : {150, 600, 2400}) {
        const house::Run ours = RunEngine(n);
#ifdef PLAYHOUSE_HOUSE_BULLET
        const house::Run direct = RunBullet(n);
        const double oursMedian = ours.frame.Stats().median, directMedian = direct.frame.Stats().median;
        char extra[128];
        std::snprintf(extra, sizeof extra, " engine_median_us=%.2f ratio=%.2f", oursMedian,
                      directMedian > 0 ? oursMedian / directMedian : 0.0);
        house::Print("house_bullet", n, direct, extra);
#else
        house::Print("house", n, ours);
#endif
    }
    return 0;
}
