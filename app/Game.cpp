#include "app/Game.h"

#include <charconv>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "game/GameComponents.h"
#include "kit/KitComponents.h"
#include "services/ServiceRegistration.h"

namespace playhouse {

using engine::Debug;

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
    // Every sound is rendered up front, on all cores, so no scene waits for one.
    engine::SoundLibrary::Preload();
    return engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single) != nullptr;
}

} // namespace playhouse
