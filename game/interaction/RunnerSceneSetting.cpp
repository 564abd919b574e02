#include "game/interaction/RunnerSceneSetting.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/SceneManager.h"

namespace game {

void RegisterRunnerSceneSetting() {
    engine::RunnerSettings::Register(
        "scene",
        [](std::string_view value) {
            using engine::SceneManager;
            std::string name(value);
            if (name.empty()) return false;
            if (SceneManager::sceneCount() > 0)
                return SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive) != nullptr;
            // Before the game starts: a load queued now would be replaced by
            // the first scene's single-mode load, so wait until it is there.
            auto& loaded = SceneManager::sceneLoaded();
            auto id = std::make_shared<engine::Event<engine::Scene*, engine::LoadSceneMode>::Id>();
            *id = loaded.Subscribe(nullptr, [name, id](engine::Scene*, engine::LoadSceneMode) {
                SceneManager::sceneLoaded().Unsubscribe(*id);
                SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
            });
            return true;
        },
        "a scene of the build list, loaded additively after the first one (TestRoom)");
}

} // namespace game
