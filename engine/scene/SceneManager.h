#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Scene loading by name or build index. A load reads its file on the
/// frame after the call (progress 0.9), and activates — objects built,
/// components awake — on that frame or, while `allowSceneActivation` is
/// false, on the first frame after it is set. A Single load unloads every
/// other scene (except "DontDestroyOnLoad") as it activates.
class SceneManager {
public:
    /// data/scenes/build.json: {"scenes": ["PersistentScene", "Menu", ...]};
    /// scene N is data/scenes/<name>.scene.json.
    static bool LoadBuildList();
    static bool LoadBuildList(const std::string& file);
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int buildIndex);
    static int BuildIndexOf(std::string_view name);

    /// Null (with an error) for a scene that is not in the build list.
    static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once; false when the file does not load.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Null for a scene that is not loaded, or for the last loaded scene.
    static AsyncOperationPtr UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    /// Advances the pending loads; the frame loop calls it once per frame.
    static void Tick();
    /// True while a load waits to be read or activated, and on the frame a
    /// scene was built: such frames are slow for the load's sake.
    static bool isLoading();

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

/// A scene load's operation: it says whether the file failed.
class SceneLoadOperation : public AsyncOperation {
public:
    bool failed = false;
    std::string sceneName;
};

} // namespace engine
