#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class RoutineScheduler;

/// The parts of one frame, in the order they run. Systems above the core
/// (input, tweens, physics, render) hook into their phase.
enum class FramePhase { Input, Update, Routines, Tweens, FixedStep, LateUpdate, Render, EndOfFrame };

/// Owns every object and scene and runs their life cycle. One world is
/// current at a time; tests make a fresh one per case.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent() { return current; }

    // Scenes ---------------------------------------------------------------
    Scene* CreateScene(std::string name, int buildIndex = -1);
    /// Destroys the scene's objects at once and forgets the scene.
    void UnloadScene(Scene* scene);
    Scene* activeScene() const { return active; }
    void SetActiveScene(Scene* scene) { active = scene; }
    /// Loaded scenes in load order; the "DontDestroyOnLoad" scene, once it
    /// exists, comes last.
    std::vector<Scene*> scenes() const;
    Scene* FindScene(std::string_view name) const;
    /// Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    Scene* persistentScene();
    bool IsPersistent(const Scene* scene) const { return scene && scene == persistent.get(); }
    /// The hidden scene that holds prefab templates.
    Scene* assetScene() { return assets.get(); }

    // Life cycle -----------------------------------------------------------
    /// While a batch is open, new components wait; closing the outermost batch
    /// runs Awake and OnEnable for them in creation order (a scene file's
    /// fields are all set before any of its components wakes).
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    void RunStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();
    /// Destroys what Destroy marked (and delayed destroys that are due).
    void FlushDestroyed();

    /// Hooks of the systems; removed with the world.
    void AddHook(FramePhase phase, std::function<void()> hook);
    void RunHooks(FramePhase phase);

    RoutineScheduler& scheduler() { return *routines; }

    /// Per-world state of a system above the core (scene manager, resources,
    /// physics …), made on first use and dropped after the world's objects,
    /// so objects can still reach it while they are destroyed.
    template <class T>
    T& Service() {
        auto it = services.find(typeid(T));
        if (it == services.end()) {
            auto made = std::make_shared<T>();
            serviceOrder.push_back(made);
            it = services.emplace(typeid(T), made).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    /// Unique over the process, unlike the world's address.
    std::uint64_t id() const { return worldId; }

    // Finding --------------------------------------------------------------
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    /// Every active object of the loaded scenes, depth first in sibling order.
    void ForEachActiveObject(const std::function<void(GameObject*)>& visit) const;
    std::size_t objectCount() const { return store.size(); }

    // Used by the objects themselves ---------------------------------------
    /// A new object; `transform` (owned from here on, may be null for a plain
    /// Transform) lets UI objects carry a RectTransform.
    GameObject* NewGameObject(std::string name, Transform* parent, Transform* transform = nullptr,
                              const ComponentType* transformType = nullptr, Scene* rootScene = nullptr);
    void Attached(Component* component);
    void RefreshActive(GameObject* object);
    void EnabledChanged(Component* component);
    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void Reparent(Transform* child, Transform* newParent);
    void MoveToScene(GameObject* root, Scene* scene);

private:
    void Activate(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void Remove(std::vector<Component*>& list, int& slot);
    void Compact(std::vector<Component*>& list, int Component::*slot);
    template <class F> void RunList(std::vector<Component*>& list, int Component::*slot, F call);
    std::vector<Transform*>& SiblingsOf(Transform* t);
    void SetSceneOf(Transform* tree, Scene* scene);

    static World* current;
    World* previous;

    std::vector<std::unique_ptr<Scene>> loadedScenes;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> assets;
    Scene* active = nullptr;

    std::vector<std::unique_ptr<GameObject>> store;
    std::vector<std::shared_ptr<ObjectLife>> pendingAwake;
    std::vector<std::shared_ptr<ObjectLife>> startQueue;
    std::vector<Component*> updaters, lateUpdaters, fixedUpdaters;
    std::vector<std::shared_ptr<ObjectLife>> destroyQueue;
    struct Delayed {
        std::shared_ptr<ObjectLife> life;
        double due;
    };
    std::vector<Delayed> delayedDestroy;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks;
    std::unique_ptr<RoutineScheduler> routines;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services;
    std::vector<std::shared_ptr<void>> serviceOrder;
    std::uint64_t worldId;
    int batchDepth = 0;
    bool tearingDown = false;
};

template <class T>
T* World::FindObjectOfType() const {
    T* found = nullptr;
    ForEachActiveObject([&](GameObject* go) {
        if (!found) found = go->GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachActiveObject([&](GameObject* go) {
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    });
    return out;
}

/// Engine-wide shortcuts over the current world.
template <class T> T* FindObjectOfType() { return World::Current().FindObjectOfType<T>(); }
template <class T> std::vector<T*> FindObjectsOfType() { return World::Current().FindObjectsOfType<T>(); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

} // namespace engine
