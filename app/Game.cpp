#include "app/Game.h"

#include <charconv>
#include <memory>
#include <string>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/loading/LoadingScreen.h"
#include "kit/KitComponents.h"
#include "services/ServiceRegistration.h"

namespace playhouse {

using engine::Debug;

namespace {

/// Whether `scene` holds the loading screen, which a single-mode load of the
/// persistent scene replaces at its hand-over.
bool HoldsLoadingScreen(const engine::Scene* scene) {
    for (const LoadingScreen* screen : engine::World::Current().FindObjectsOfType<LoadingScreen>())
        if (screen->gameObject()->scene() == scene) return true;
    return false;
}

/// The runner setting `scene=<name>`: a script can play in a scene straight
/// away, such as TestRoom or PlayScene. In the game it takes the place of the
/// game manager's first scene (the menu) once that is there, as a scene change
/// would, so the menu's camera and buttons are gone; in a build without a game
/// manager it is loaded beside the first scene. Set mid-run it is loaded beside
/// what is there at once. The loading screen does not count: the hand-over
/// would unload the scene with it, so the load waits for what replaces it.
void RegisterSceneSetting() {
    engine::RunnerSettings::Register(
        "scene",
        [](std::string_view value) {
            using engine::SceneManager;
            std::string name(value);
            if (name.empty()) return false;
            if (SceneManager::sceneCount() > 0) {
                const bool loadingUp = engine::World::Current().FindObjectOfType<LoadingScreen>() != nullptr;
                // An unknown name fails (and is logged) at once either way.
                if (!loadingUp || SceneManager::BuildIndexOf(name) < 0)
                    return SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive) != nullptr;
            }
            // A load queued now would be replaced by the next single-mode
            // load (the first scene's, or the hand-over), so wait for it.
            auto& loaded = SceneManager::sceneLoaded();
            auto id = std::make_shared<engine::Event<engine::Scene*, engine::LoadSceneMode>::Id>();
            *id = loaded.Subscribe(nullptr, [name, id](engine::Scene* scene, engine::LoadSceneMode) {
                if (HoldsLoadingScreen(scene)) return;
                const GameManager* manager = engine::World::Current().FindObjectOfType<GameManager>();
                const bool replacesFirst = manager && !manager->firstSceneName.empty();
                if (replacesFirst && scene->name() != manager->firstSceneName) return; // the persistent scene
                SceneManager::sceneLoaded().Unsubscribe(*id);
                SceneManager::LoadSceneAsync(name, replacesFirst ? engine::LoadSceneMode::Single
                                                                 : engine::LoadSceneMode::Additive);
            });
            return true;
        },
        "a scene of the build list played at once: it replaces the menu when that comes (TestRoom, PlayScene)");
}

} // namespace

void Game::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    engine::RunnerSettings::RegisterBuiltins();
    engine::RunnerSettings::Register(
        "seed",
        [](std::string_view value) {
            std::uint64_t seed = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || p != value.data() + value.size()) return false;
            engine::Random::InitState(seed);
            return true;
        },
        "integer: every random draw of the run comes from one generator seeded by it (default 1)");
    BramwickKit::RegisterKitComponents();
    RegisterSceneSetting();
    services::RegisterServiceComponents();
    services::RegisterServiceSettings();
    game::RegisterGameComponents();
}

bool Game::ApplySettings(const std::vector<std::string>& settings) {
    for (const std::string& s : settings) {
        auto eq = s.find('=');
        if (eq == std::string::npos) {
            Debug::LogError("A setting is key=value, got \"" + s + "\"");
            return false;
        }
        if (!engine::RunnerSettings::Apply(s.substr(0, eq), s.substr(eq + 1))) return false;
    }
    return true;
}

bool Game::Start() {
    if (!engine::SceneManager::LoadBuildList()) return false;
    if (engine::SceneManager::sceneCountInBuildSettings() == 0) {
        Debug::LogError("The build list has no scenes");
        return false;
    }
    // Sounds render on idle cores while the first scenes load; a clip played
    // on a device before its sound is ready renders it itself.
    engine::SoundLibrary::RenderAhead();
    // Models too; one not built by the time a scene asks for it is built then.
    engine::ModelLibrary::BuildAhead();
    return engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single) != nullptr;
}

} // namespace playhouse
