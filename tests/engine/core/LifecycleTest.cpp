/*
 * Tests when engine objects wake, start, update and disappear, and how references, events,
 * searches, paths and scenes follow those changes. A Recorder component writes "<object>:<call>"
 * lines into one static journal, and FrameLoop::Step moves time on by a frame, so comparing the
 * whole journal checks both the order of calls and the absence of extra ones. The last test
 * measures the frame profile with a component that burns a known amount of time.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/FrameLoop.h"
#include "tests/engine/TestComponents.h"

using namespace engine;
using testsupport::Recorder;

namespace {

class CoreLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterTestComponents();
        // The journal is static and outlives each test's World, so lines left by earlier tests
        // have to go first.
        Recorder::journal.clear();
    }
    World world;
};

using Journal = std::vector<std::string>;

TEST_F(CoreLifecycle, OrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // On an active object AddComponent runs Awake and OnEnable before it returns; Start waits for
    // the first frame.
    EXPECT_EQ(Recorder::journal, (Journal{"A:Awake", "A:OnEnable"}));
    FrameLoop::Step(1.0f / 60);
    FrameLoop::Step(1.0f / 60);
    // Two steps give two updates, so Start and the first Update share a frame.
    EXPECT_EQ(go->GetComponent<Recorder>()->updates, 2);
    go->SetActive(false);
    Object::Destroy(go);
    // Destroy only marks the object, which can still be read here. It goes during the next step,
    // after which `go` must not be used.
    EXPECT_TRUE(go->IsDestroyPending());
    FrameLoop::Step(1.0f / 60);
    // OnDisable appears once: SetActive(false) already caused it, so destruction adds only
    // OnDestroy.
    EXPECT_EQ(Recorder::journal, (Journal{"A:Awake", "A:OnEnable", "A:Start", "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(CoreLifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(Recorder::journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(r->updates, 0);
    // Activating the parent wakes the child at once, inside this call. Start and the first Update
    // still wait for the next step.
    parent->SetActive(true);
    EXPECT_EQ(Recorder::journal, (Journal{"C:Awake", "C:OnEnable"}));
    FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(Recorder::journal.back(), "C:Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(CoreLifecycle, DisabledComponentSkipsStartUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    FrameLoop::Run(2);
    EXPECT_EQ(Recorder::journal, (Journal{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    FrameLoop::Step(1.0f / 60);
    // Enabling again repeats OnEnable but not Awake, and the Start held back for two frames runs
    // now.
    EXPECT_EQ(Recorder::journal, (Journal{"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnEnable", "A:Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(CoreLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // The null check limits this to one Recorder, however many frames run.
            if (!spawned) spawned = gameObject()->AddComponent<Recorder>();
        }
        Recorder* spawned = nullptr;
    };
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Spawner>();
    FrameLoop::Step(1.0f / 60);
    ASSERT_NE(s->spawned, nullptr);
    // The new component sits out the frame it was added in: 0 updates now, 1 after the next step.
    EXPECT_EQ(s->spawned->updates, 0);
    FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(CoreLifecycle, DestroyingParentTakesChildrenAndFreesThem) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    // The Ref does not keep the child alive; it reads empty as soon as DestroyImmediate has run,
    // without a frame step.
    Ref<GameObject> childRef(child);
    std::size_t before = world.objectCount();
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    // The count drops by 2, for parent and child; the Recorder and the transforms add nothing to
    // it.
    EXPECT_EQ(world.objectCount(), before - 2);
    EXPECT_EQ(Recorder::journal, (Journal{"C:Awake", "C:OnEnable", "C:OnDisable", "C:OnDestroy"}));
}

TEST_F(CoreLifecycle, ObjectsWithoutUpdateAreNotWalkedPerFrame) {
    // A class that overrides no per-frame call is never put in a frame list.
    EXPECT_FALSE(ComponentTypeOf<testsupport::Plain>().hasUpdate);
    EXPECT_TRUE(ComponentTypeOf<Recorder>().hasUpdate);
    // The flags are kept per call: overriding Update does not set the one for LateUpdate.
    EXPECT_FALSE(ComponentTypeOf<Recorder>().hasLateUpdate);
}

TEST_F(CoreLifecycle, RefReadsEmptyOnceDestroyedNotBefore) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // A Ref to the base class made from another Ref follows the same component, so both empty
    // together.
    Ref<Component> base(ref);
    Object::Destroy(r);
    EXPECT_TRUE(ref); // still there until the end of the frame
    FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Only the component was destroyed; its object and transform live on.
    EXPECT_TRUE(go->transform());
}

TEST_F(CoreLifecycle, EventDropsSubscriptionsOfDestroyedSubscribers) {
    Event<int> changed;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    std::vector<std::string> calls;
    changed.Subscribe(a, [&](int v) { calls.push_back("A" + std::to_string(v)); });
    changed.Subscribe(b, [&](int v) { calls.push_back("B" + std::to_string(v)); });
    // With no subscriber object, this handler's life is tied to nothing, so it has to be removed
    // through the returned handle.
    auto free = changed.Subscribe(nullptr, [&](int v) { calls.push_back("F" + std::to_string(v)); });
    changed(1);
    Object::DestroyImmediate(a);
    changed(2);
    changed.Unsubscribe(free);
    changed.UnsubscribeAll(b);
    changed(3);
    // Call 1 reaches all three in subscription order, call 2 misses the destroyed A, and call 3
    // finds nobody left.
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "F1", "B2", "F2"}));
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(CoreLifecycle, EventHandlerRemovedDuringInvokeIsNotCalled) {
    Event<> e;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int bCalls = 0;
    // This handler was subscribed first and so runs first. It destroys b in the middle of the
    // invoke, so the event has to notice that before it reaches b's handler.
    e.Subscribe(a, [&] { Object::DestroyImmediate(b); });
    e.Subscribe(b, [&] { ++bCalls; });
    e();
    EXPECT_EQ(bCalls, 0);
}

TEST_F(CoreLifecycle, LayerOutsideRangeIsClampedWithError) {
    GameObject* go = GameObject::Create("A");
    LogCapture log;
    go->SetLayer(40);
    EXPECT_EQ(go->layer(), 31);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(CoreLifecycle, FindObjectsOfTypeSeesOnlyActiveObjectsInOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C", a->transform());
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    // The order follows the hierarchy, not creation: C was made after B but sits under A, so it
    // comes before B.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{ra, rc, rb}));
    a->SetActive(false);
    // Deactivating A hides C as well, although C's own flag was not changed.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rb}));
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
}

TEST_F(CoreLifecycle, PathsNameDuplicateSiblingsByIndex) {
    GameObject* plates = GameObject::Create("Plates");
    GameObject::Create("Plate", plates->transform());
    GameObject* second = GameObject::Create("Plate", plates->transform());
    GameObject* cup = GameObject::Create("Cup", plates->transform());
    // The index counts siblings of the same name from 0, so the second Plate is Plate[1], while
    // Cup is unique and gets none.
    EXPECT_EQ(second->Path(), "Plates/Plate[1]");
    EXPECT_EQ(cup->Path(), "Plates/Cup");
    EXPECT_EQ(plates->transform()->Find("Plate[1]"), second->transform());
    // A bare name finds the first match, whose own path still carries [0].
    EXPECT_EQ(plates->transform()->Find("Plate")->gameObject()->Path(), "Plates/Plate[0]");
    EXPECT_EQ(plates->transform()->Find("Plate[2]"), nullptr);
}

TEST_F(CoreLifecycle, DontDestroyOnLoadMovesRootsOnly) {
    GameObject* root = GameObject::Create("Keep");
    GameObject* child = GameObject::Create("Child", root->transform());
    LogCapture log;
    world.DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    world.DontDestroyOnLoad(root);
    EXPECT_EQ(root->scene()->name(), "DontDestroyOnLoad");
    // The child was refused on its own but moves along with its root.
    EXPECT_EQ(child->scene(), root->scene());
}

} // namespace

namespace {

/// Spends at least `micros` of wall time in its Update.
class BusyUpdate : public Component {
public:
    void Update() override {
        // The steady clock never goes back, so the loop cannot end before `micros` have passed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    int micros = 0;
};

TEST_F(CoreLifecycle, TheFrameProfileCountsUpdatesAsComponentTime) {
    GameObject::Create("Busy")->AddComponent<BusyUpdate>()->micros = 3000;
    FrameProfile profile;
    FrameLoop::profile = &profile;
    FrameLoop::Step(1.0f / 60);
    // The frame loop holds a plain pointer to a local, so it must be cleared before the test
    // returns.
    FrameLoop::profile = nullptr;
    // Only a lower bound is checked: the component spins for 3000 microseconds, but a busy machine
    // may take longer.
    EXPECT_GE(profile.components, 3000.0);
    for (double bucket : {profile.input, profile.tweens, profile.physics, profile.render, profile.other})
        EXPECT_GE(bucket, 0.0);
    const FrameProfile before = profile;
    FrameLoop::Step(1.0f / 60); // not profiled: the last figures stay
    EXPECT_EQ(profile.components, before.components);
}

} // namespace
