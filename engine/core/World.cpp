/*
 * Owns the objects and drives them from creation to destruction. A new component passes through
 * Attached, Activate and Enable, which put it on the per-frame lists and the start queue;
 * RunUpdate empties that queue before it calls Update. RequestDestroy only marks and queues, and
 * FlushDestroyed later hands the objects to DestroyNow. Callbacks may create, disable or destroy
 * objects at almost any step, so queues hold shared life records whose object pointer becomes null
 * on destruction, and the per-frame lists get holes that are closed after the walk.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Debug.h"
#include "engine/time/Random.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

World* World::current = nullptr;

namespace {
std::uint64_t lastWorldId = 0;
} // namespace

// Worlds nest like a stack: the constructor remembers the current one and the destructor puts it
// back, so they must be destroyed in reverse order of creation.
World::World() : previous(current), routines(std::make_unique<RoutineScheduler>()), worldId(++lastWorldId) {
    current = this;
    // Kept out of loadedScenes, so scenes(), FindScene and ForEachActiveObject don't reach the
    // templates.
    assets = std::make_unique<Scene>();
    assets->sceneName = "Assets";
    assets->asset = true;
    Time::Reset();
}

World::~World() {
    // From here on Activate does nothing, so objects that callbacks create or enable during
    // teardown don't wake. The loops below walk copies of the root lists because DestroyNow erases
    // from the originals.
    tearingDown = true;
    // Every object goes with its life cycle, so OnDisable/OnDestroy run.
    for (auto& s : loadedScenes)
        for (Transform* t : std::vector<Transform*>(s->roots)) DestroyNow(t->gameObject());
    if (persistent)
        for (Transform* t : std::vector<Transform*>(persistent->roots)) DestroyNow(t->gameObject());
    for (Transform* t : std::vector<Transform*>(assets->roots)) DestroyNow(t->gameObject());
    routines.reset();
    store.clear();
    // Systems go last, newest first.
    services.clear();
    while (!serviceOrder.empty()) serviceOrder.pop_back();
    // Restored last, so that callbacks and the destructors of systems above still get this world
    // from Current().
    current = previous;
}

World& World::Current() {
    assert(current && "no World exists");
    return *current;
}

// Scenes -----------------------------------------------------------------

Scene* World::CreateScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->sceneName = std::move(name);
    scene->index = buildIndex;
    Scene* raw = scene.get();
    loadedScenes.push_back(std::move(scene));
    // The first scene becomes active; later ones leave the active scene alone.
    if (!active) active = raw;
    return raw;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == assets.get()) return;
    for (Transform* t : std::vector<Transform*>(scene->roots)) DestroyNow(t->gameObject());
    scene->loaded = false;
    // The persistent scene is emptied but its Scene object stays, while an ordinary scene is freed
    // below and pointers to it become invalid.
    if (scene == persistent.get()) return;
    if (active == scene) active = nullptr;
    std::erase_if(loadedScenes, [&](const auto& s) { return s.get() == scene; });
    // Falls back to the oldest scene left. With none, `active` stays null and the next root object
    // makes an "Untitled" scene.
    if (!active && !loadedScenes.empty()) active = loadedScenes.front().get();
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : loadedScenes) out.push_back(s.get());
    if (persistent) out.push_back(persistent.get());
    return out;
}

Scene* World::FindScene(std::string_view name) const {
    for (Scene* s : scenes())
        if (s->name() == name) return s;
    return nullptr;
}

Scene* World::persistentScene() {
    if (!persistent) {
        persistent = std::make_unique<Scene>();
        persistent->sceneName = "DontDestroyOnLoad";
    }
    return persistent.get();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    MoveToScene(object, persistentScene());
}

// Expects an object without a parent, since only the root lists are edited.
void World::MoveToScene(GameObject* root, Scene* scene) {
    Transform* t = root->transform();
    if (root->ownerScene == scene) return;
    if (root->ownerScene) std::erase(root->ownerScene->roots, t);
    scene->roots.push_back(t);
    SetSceneOf(t, scene);
}

// Each object stores its own scene, so a move has to reach the whole subtree.
void World::SetSceneOf(Transform* tree, Scene* scene) {
    tree->gameObject()->ownerScene = scene;
    for (Transform* c : tree->kids) SetSceneOf(c, scene);
}

// Objects ------------------------------------------------------------------

GameObject* World::NewGameObject(std::string name, Transform* parent, Transform* transform,
                                 const ComponentType* transformType, Scene* rootScene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->SetName(std::move(name));
    // The object's index in `store`, which lets DestroyGameObject remove it without a search.
    raw->storeSlot = static_cast<int>(store.size());
    store.push_back(std::move(go));
    if (!transform) {
        transform = new Transform();
        transformType = &ComponentTypeOf<Transform>();
    }
    transform->owner = raw;
    transform->typeInfo = transformType;
    // Marked as awoken up front: Activate skips Awake for a transform, yet its OnDestroy still
    // runs.
    transform->awoken = true;
    raw->tf = transform;
    raw->comps.emplace_back(transform);
    Transform::NoteTreeChange();
    if (parent) {
        raw->ownerScene = parent->gameObject()->ownerScene;
        transform->parentTf = parent;
        parent->kids.push_back(transform);
    } else {
        if (!rootScene && !active) CreateScene("Untitled");
        raw->ownerScene = rootScene ? rootScene : active;
        raw->ownerScene->roots.push_back(transform);
    }
    // Comes last because it reads the parent and the scene set above.
    RefreshActive(raw);
    return raw;
}

void World::Attached(Component* c) {
    // The life record is kept rather than the pointer, as the component may be destroyed before
    // the batch closes.
    if (batchDepth > 0) {
        pendingAwake.push_back(c->Life());
        return;
    }
    if (c->owner->activeInTree) Activate(c);
}

void World::EndBatch() {
    // Only the outermost call goes on: depth 2 drops to 1 and returns, depth 1 drops to 0 and
    // wakes the components. A call without an open batch is ignored.
    if (batchDepth == 0 || --batchDepth > 0) return;
    // Moved out first, because an Awake may open a batch of its own and add to pendingAwake during
    // the loop.
    auto pending = std::move(pendingAwake);
    pendingAwake.clear();
    for (auto& life : pending) {
        auto* c = static_cast<Component*>(life->object);
        if (c && c->owner->activeInTree) Activate(c);
    }
}

void World::Activate(Component* c) {
    if (batchDepth > 0 || tearingDown) return;
    auto life = c->Life();
    if (!c->awoken) {
        // Set before the call, so a nested Activate from inside Awake can't run it twice.
        c->awoken = true;
        c->Awake();
        // Awake may have destroyed the component; only the life record may be touched then.
        if (!life->object) return;
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // already led to Enable.
    if (c->enabledSelf && !c->running && c->owner->activeInTree) Enable(c);
}

void World::Enable(Component* c) {
    c->running = true;
    auto life = c->Life();
    c->OnEnable();
    // OnEnable may have destroyed or disabled the component, which then must not join the lists.
    if (!life->object || !c->running) return;
    const ComponentType& type = *c->typeInfo;
    // A slot of -1 means "not listed". If OnEnable switches the component off and on again, the
    // nested Enable has already added it, and this test prevents a second entry.
    if (type.hasUpdate && c->updateSlot < 0) {
        c->updateSlot = static_cast<int>(updaters.size());
        updaters.push_back(c);
    }
    if (type.hasLateUpdate && c->lateSlot < 0) {
        c->lateSlot = static_cast<int>(lateUpdaters.size());
        lateUpdaters.push_back(c);
    }
    if (type.hasFixedUpdate && c->fixedSlot < 0) {
        c->fixedSlot = static_cast<int>(fixedUpdaters.size());
        fixedUpdaters.push_back(c);
    }
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        startQueue.push_back(life);
    }
}

void World::Remove(std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    // Leaves a hole instead of erasing, since RunList may be walking this list by index; Compact
    // closes it later.
    list[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
}

void World::Disable(Component* c) {
    // Cleared before OnDisable, so disabling again from inside the callback does nothing.
    c->running = false;
    Remove(updaters, c->updateSlot);
    Remove(lateUpdaters, c->lateSlot);
    Remove(fixedUpdaters, c->fixedSlot);
    if (routines) routines->StopAll(c);
    c->OnDisable();
}

void World::EnabledChanged(Component* c) {
    // Under an inactive object the flag is only stored; RefreshActive reads it through Activate
    // once the object becomes active.
    if (!c->owner->activeInTree) return;
    if (c->enabledSelf) Activate(c);
    else if (c->running) Disable(c);
}

void World::RefreshActive(GameObject* go) {
    Transform* parent = go->tf->parentTf;
    // An object is active when its own flag is set and its parent is active in the tree; a root
    // instead needs a scene that isn't the asset scene.
    bool should = go->activeFlag && (parent ? parent->gameObject()->activeInTree
                                            : !(go->ownerScene && go->ownerScene->asset));
    // The children depend on this value alone, so an unchanged result ends the walk here.
    if (should == go->activeInTree) return;
    go->activeInTree = should;
    auto life = go->Life();
    // Goes by index and rereads the size, because callbacks may add components.
    for (std::size_t i = 0; i < go->comps.size(); ++i) {
        Component* c = go->comps[i].get();
        if (should) Activate(c);
        else if (c->running) Disable(c);
        if (!life->object) return;
    }
    for (std::size_t i = 0; i < go->tf->kids.size(); ++i) RefreshActive(go->tf->kids[i]->gameObject());
}

// Frame ------------------------------------------------------------------

void World::RunStarts() {
    // Repeats until the queue stays empty, so components enabled by a Start get their own Start in
    // the same call.
    while (!startQueue.empty()) {
        auto queue = std::move(startQueue);
        startQueue.clear();
        for (auto& life : queue) {
            auto* c = static_cast<Component*>(life->object);
            if (!c) continue;
            // Cleared before the test below, so that a component disabled in the meantime can be
            // queued again.
            c->startQueued = false;
            if (c->started || !c->running) continue; // a later OnEnable queues it again
            c->started = true;
            c->Start();
        }
    }
}

// Closes the holes and renumbers: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
void World::Compact(std::vector<Component*>& list, int Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
}

template <class F>
void World::RunList(std::vector<Component*>& list, int Component::*slot, F call) {
    // Components enabled during the walk join at the end; they have not
    // started yet, so they wait for the next frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started) call(c);
    }
    Compact(list, slot);
}

void World::RunUpdate() {
    RunStarts();
    RunList(updaters, &Component::updateSlot, [](Component* c) { c->Update(); });
}

// Doesn't run pending Starts, so a newly enabled component is passed over until RunStarts has
// reached it.
void World::RunFixedUpdate() {
    RunList(fixedUpdaters, &Component::fixedSlot, [](Component* c) { c->FixedUpdate(); });
}

void World::RunLateUpdate() {
    RunList(lateUpdaters, &Component::lateSlot, [](Component* c) { c->LateUpdate(); });
}

void World::AddHook(FramePhase phase, std::function<void()> hook) { hooks.emplace_back(phase, std::move(hook)); }

void World::RunHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].first == phase) {
            // Copied, because a hook that adds another hook may reallocate the vector while it
            // runs.
            auto hook = hooks[i].second;
            hook();
        }
}

// Destruction ------------------------------------------------------------------

void World::RequestDestroy(Object* object, float delay) {
    if (delay > 0) {
        // destroyPending stays unset while the delay runs, so the object can still be found and
        // used until it is due.
        delayedDestroy.push_back({object->Life(), Time::timeAsDouble() + delay});
        return;
    }
    if (object->destroyPending) return;
    object->destroyPending = true;
    destroyQueue.push_back(object->Life());
}

void World::FlushDestroyed() {
    const double now = Time::timeAsDouble();
    for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
        // The small tolerance keeps rounding in the summed time from putting off a due object by a
        // frame.
        if (now >= it->due - 1e-9) {
            if (Object* o = it->life->object) RequestDestroy(o, 0);
            it = delayedDestroy.erase(it);
        } else {
            ++it;
        }
    }
    // Objects that an OnDestroy marks here are destroyed in the same flush.
    while (!destroyQueue.empty()) {
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& life : queue)
            if (life->object) DestroyNow(life->object);
    }
}

void World::DestroyNow(Object* object) {
    if (!object || !object->life->object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponent(c);
    else {
        // Objects of other kinds are only notified and marked dead; their memory isn't freed here.
        object->destroyPending = true;
        object->OnObjectDestroyed();
        object->ClearLife();
    }
}

void World::DestroyComponent(Component* c) {
    GameObject* go = c->owner;
    if (dynamic_cast<Transform*>(c) && go->tf == c) {
        Debug::LogError("Can't destroy Transform component of '" + go->name() +
                        "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        // Taken back, or RequestDestroy would ignore later requests for this transform.
        c->destroyPending = false;
        return;
    }
    c->destroyPending = true;
    auto life = c->Life();
    if (c->running) Disable(c);
    if (c->awoken) {
        // Cleared first, so a nested destroy can't run OnDestroy twice. A component that never
        // woke gets no OnDestroy.
        c->awoken = false;
        c->OnDestroy();
    }
    if (!life->object) return;
    // Disable has stopped the routines already, but OnDisable or OnDestroy may have started new
    // ones.
    if (routines) routines->StopAll(c);
    c->ClearLife();
    auto& comps = go->comps;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyGameObject(GameObject* go) {
    // Depth first, parents before children, for the callbacks.
    std::vector<GameObject*> tree;
    auto collect = [&](auto& self, GameObject* g) -> void {
        tree.push_back(g);
        for (Transform* k : g->tf->kids) self(self, k->gameObject());
    };
    collect(collect, go);
    // The whole tree is marked before the first callback, so requests to destroy any part of it
    // again are ignored.
    for (GameObject* g : tree) g->destroyPending = true;

    // Disable every running component first, then OnDestroy for the awoken ones.
    for (GameObject* g : tree) {
        g->activeInTree = false;
        for (std::size_t i = 0; i < g->comps.size(); ++i)
            if (g->comps[i]->running) Disable(g->comps[i].get());
    }
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->comps.size(); ++i) {
            Component* c = g->comps[i].get();
            c->destroyPending = true;
            if (c->awoken) {
                c->awoken = false;
                c->OnDestroy();
            }
        }

    // Detach the root of the destroyed tree.
    Transform* t = go->tf;
    // Must come before parentTf is cleared, as that pointer decides whether the parent's list or
    // the scene's roots are searched.
    std::erase(SiblingsOf(t), t);
    Transform::NoteTreeChange();
    t->parentTf = nullptr;

    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->comps) {
            if (routines) routines->StopAll(c.get());
            c->ClearLife();
        }
        g->ClearLife();
        int slot = g->storeSlot;
        if (slot >= 0 && static_cast<std::size_t>(slot) < store.size() && store[static_cast<std::size_t>(slot)].get() == g) {
            // Swaps with the last entry to avoid shifting: removing A from [A, B, C] gives [C, B],
            // and C's storeSlot becomes 0.
            std::swap(store[static_cast<std::size_t>(slot)], store.back());
            store[static_cast<std::size_t>(slot)]->storeSlot = slot;
            store.pop_back(); // deletes g and its components
        }
    }
}

std::vector<Transform*>& World::SiblingsOf(Transform* t) { return t->Siblings(); }

void World::Reparent(Transform* child, Transform* newParent) {
    // Runs while parentTf still names the old parent, whose list is the one to edit.
    std::erase(SiblingsOf(child), child);
    Transform::NoteTreeChange();
    child->parentTf = newParent;
    // The local values are unchanged, but the world pose now follows another parent, so followers
    // must see a change.
    child->Touch();
    GameObject* go = child->gameObject();
    if (newParent) {
        newParent->kids.push_back(child);
        SetSceneOf(child, newParent->gameObject()->ownerScene);
    } else {
        // An object that loses its parent becomes a root of the scene it is already in.
        Scene* scene = go->ownerScene ? go->ownerScene : active;
        if (!scene) scene = CreateScene("Untitled");
        scene->roots.push_back(child);
        go->ownerScene = scene;
    }
    RefreshActive(go);
}

void World::ForEachActiveObject(const std::function<void(GameObject*)>& visit) const {
    auto walk = [&](auto& self, Transform* t) -> void {
        GameObject* go = t->gameObject();
        // Skips the whole subtree, since children of an inactive or dying object are not active
        // either.
        if (!go->activeInTree || go->destroyPending) return;
        visit(go);
        for (std::size_t i = 0; i < t->kids.size(); ++i) self(self, t->kids[i]);
    };
    for (Scene* s : scenes())
        for (std::size_t i = 0; i < s->roots.size(); ++i) walk(walk, s->roots[i]);
}

} // namespace engine
