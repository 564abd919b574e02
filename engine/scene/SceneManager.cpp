/*
 * Queues scene loads and unloads for the current World and carries them out later from Tick, which
 * State hooks into the Input phase. The async calls just append a request; on a later frame Tick
 * reads the scene file and passes the parsed document to Activate, which creates the scene and has
 * SceneLoader fill it. LoadScene skips the queue and reaches Activate within the call. Loads are
 * checked against the build list, so LoadBuildList has to succeed before a scene can be loaded.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// One list for the whole process, shared by all worlds, unlike the queues and events in
// SceneManagerState.
std::vector<std::string>& BuildList() {
    static std::vector<std::string> list;
    return list;
}

struct PendingLoad {
    std::shared_ptr<SceneLoadOperation> op;
    std::string name;
    int buildIndex;
    LoadSceneMode mode;
    int requestedFrame;
    // Set once the file has been read, so a load held back by `allowSceneActivation` keeps its
    // document and is not read again each frame.
    bool parsed = false;
    Json document;
};

struct PendingUnload {
    std::shared_ptr<AsyncOperation> op;
    // May outlive the scene it points to, so Tick looks it up in the world's list before using it.
    Scene* scene;
    int requestedFrame;
};

/// Per-world state: pending operations and the events.
struct SceneManagerState {
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    Event<Scene*, LoadSceneMode> loaded;
    Event<Scene*> unloaded;
    bool hooked = false;
    int builtFrame = -1; ///< the last frame a scene was built on
};

// The first call in a world registers Tick with it; until then no queue exists there to advance.
// The flag keeps later calls from adding a second hook, which would run Tick twice a frame.
SceneManagerState& State() {
    World& w = World::Current();
    auto& s = w.Service<SceneManagerState>();
    if (!s.hooked) {
        s.hooked = true;
        w.AddHook(FramePhase::Input, [] { SceneManager::Tick(); });
    }
    return s;
}

std::string SceneFile(const std::string& name) { return Application::dataPath() + "/scenes/" + name + ".scene.json"; }

bool Activate(PendingLoad& p) {
    World& w = World::Current();
    if (p.mode == LoadSceneMode::Single) {
        // Light belongs to the scene that set it: the next one starts from the default light.
        RenderSettings::Reset();
        for (Scene* s : w.scenes())
            if (!w.IsPersistent(s) && s->isLoaded()) {
                // Handlers run before the unload, while the scene still exists.
                State().unloaded.Invoke(s);
                w.UnloadScene(s);
            }
    }
    // Marked before building, so isLoading is already true for components that wake during the
    // load, and stays true this frame even if the load fails.
    State().builtFrame = Time::frameCount();
    Scene* scene = w.CreateScene(p.name, p.buildIndex);
    // Must precede LoadInto: components wake in there and may ask for the active scene. An
    // additive scene becomes active only when there is no other.
    if (p.mode == LoadSceneMode::Single || !w.activeScene()) w.SetActiveScene(scene);
    if (!SceneLoader::LoadInto(scene, p.document, SceneFile(p.name))) {
        w.UnloadScene(scene);
        return false;
    }
    State().loaded.Invoke(scene, p.mode);
    return true;
}

} // namespace

bool SceneManager::LoadBuildList() { return LoadBuildList(Application::dataPath() + "/scenes/build.json"); }

bool SceneManager::LoadBuildList(const std::string& file) {
    Json doc;
    if (!SceneLoader::ReadJsonFile(file, doc)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError(file + ": expected {\"scenes\": [names]}");
        return false;
    }
    std::vector<std::string> names;
    for (const Json& n : doc["scenes"]) {
        if (!n.is_string()) {
            Debug::LogError(file + ": a scene name must be a text");
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    // Replaced only after every entry has passed, so a file such as {"scenes": ["Menu", 3]} leaves
    // the previous list in place.
    BuildList() = std::move(names);
    return true;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

std::string SceneManager::SceneNameAt(int i) {
    return i >= 0 && i < sceneCountInBuildSettings() ? BuildList()[static_cast<std::size_t>(i)] : std::string();
}

// Needs an exact match and gives the first index of a repeated name: with A, B, A the answer for A
// is 0. Returns -1 when absent.
int SceneManager::BuildIndexOf(std::string_view name) {
    auto& l = BuildList();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = SceneNameAt(buildIndex);
    // The name is stored with the request, so reloading the build list later does not change which
    // file is read.
    State().loads.push_back({op, op->sceneName, buildIndex, mode, Time::frameCount()});
    return op;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    PendingLoad p{std::make_shared<SceneLoadOperation>(), std::string(name), index, mode, 0};
    // Read before Activate, so an unreadable file leaves the current scenes untouched.
    if (!SceneLoader::ReadJsonFile(SceneFile(p.name), p.document)) return false;
    return Activate(p);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    World& w = World::Current();
    Scene* scene = nullptr;
    int loadedCount = 0;
    for (Scene* s : w.scenes()) {
        if (w.IsPersistent(s)) continue;
        ++loadedCount;
        if (s->name() == name) scene = s;
    }
    // Persistent scenes are not counted, so with just one other scene loaded the request is
    // refused. If several scenes share the name, the last one in the world's order is taken.
    if (!scene || loadedCount <= 1) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    State().unloads.push_back({op, scene, Time::frameCount()});
    return op;
}

void SceneManager::Tick() {
    auto& s = State();
    // Unloads first, so a scene replaced in the same frame is gone before the new one wakes.
    for (std::size_t i = 0; i < s.unloads.size();) {
        PendingUnload& u = s.unloads[i];
        // A request made on frame 10 is skipped on frame 10 and handled from frame 11 on.
        if (u.requestedFrame >= Time::frameCount()) {
            ++i;
            continue;
        }
        // Copied out because the erase below ends the life of `u`, and handlers may queue further
        // unloads.
        auto op = u.op;
        Scene* scene = u.scene;
        s.unloads.erase(s.unloads.begin() + static_cast<std::ptrdiff_t>(i));
        World& w = World::Current();
        auto scenes = w.scenes();
        // A Single load may have removed the scene since the request. The operation completes
        // either way, so nobody waits on it forever.
        if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) {
            s.unloaded.Invoke(scene);
            w.UnloadScene(scene);
        }
        op->Complete();
    }
    // One load at a time, in request order, as their operations report.
    while (!s.loads.empty()) {
        PendingLoad& p = s.loads.front();
        // Returning instead of skipping keeps request order: a load at the front that may not
        // activate yet holds back all those behind it.
        if (p.requestedFrame >= Time::frameCount()) return;
        if (!p.parsed) {
            p.parsed = true;
            if (!SceneLoader::ReadJsonFile(SceneFile(p.name), p.document)) {
                auto op = p.op;
                op->failed = true;
                s.loads.erase(s.loads.begin());
                op->Complete();
                continue;
            }
            p.op->SetProgress(0.9f);
        }
        if (!p.op->allowSceneActivation) return;
        // Taken out of the queue before activation, since waking components and event handlers may
        // call LoadSceneAsync, and growing the vector would invalidate `p`.
        PendingLoad load = std::move(p);
        s.loads.erase(s.loads.begin());
        // Set before Complete, so whoever reacts to completion can already see the result.
        if (!Activate(load)) load.op->failed = true;
        load.op->Complete();
    }
}

bool SceneManager::isLoading() {
    const auto& s = State();
    // The frame check covers a load that has already left the queue, and LoadScene, which never
    // enters it.
    return !s.loads.empty() || s.builtFrame == Time::frameCount();
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }
void SceneManager::SetActiveScene(Scene* scene) { World::Current().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(std::string_view name) { return World::Current().FindScene(name); }

int SceneManager::sceneCount() {
    World& w = World::Current();
    int n = 0;
    for (Scene* s : w.scenes())
        if (!w.IsPersistent(s)) ++n;
    return n;
}

// Counts the same scenes as sceneCount, so this is not a build index. With a persistent scene,
// Menu and Level in that order, 0 gives Menu, 1 gives Level and 2 gives null.
Scene* SceneManager::GetSceneAt(int index) {
    World& w = World::Current();
    int n = 0;
    for (Scene* s : w.scenes())
        if (!w.IsPersistent(s) && n++ == index) return s;
    return nullptr;
}

// The events belong to the current world; a handler added here hears nothing from another one.
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return State().loaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return State().unloaded; }

} // namespace engine
