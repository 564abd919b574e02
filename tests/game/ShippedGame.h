#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/GameFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "services/ServiceRegistration.h"
#include "services/analytics/FirebaseManager.h"

namespace gametest {

/// The checkout the tests were built from (its data/ is the game's own).
inline std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// What a run of the shipped game starts from: every component registered,
/// the checkout's data, nothing remembered but what is in `dataDir`.
inline void StartShippedGame(const std::string& dataDir) {
    engine::RegisterEngineComponents();
    BramwickKit::RegisterKitComponents();
    services::RegisterServiceComponents();
    game::RegisterGameComponents();
    setenv("PLAYHOUSE_DATA", (SourceDir() + "/data").c_str(), 1);
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(dataDir);
    engine::PlayerPrefs::ResetForTests();
    GameManager::ResetForTests();
    UIController::ResetForTests();
    services::AdManager::ResetForTests();
    services::AdsConsentController::ResetForTests();
    services::SDKManager::ResetForTests();
    services::FirebaseManager::ResetForTests();
    BramwickCurtain::ResetForTests();
}

inline void EndShippedGame() {
    unsetenv("PLAYHOUSE_DATA");
    engine::Application::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
}

/// The screen as drawn now, kept for a person under <build>/tests/render-output;
/// false (and the reason) without GL.
inline bool Picture(const std::string& name, engine::Image& image, std::string& error) {
    if (!engine::Screenshot::CaptureImage(image, error)) return false;
    const auto dir = std::filesystem::current_path() / "render-output";
    std::filesystem::create_directories(dir);
    return image.WritePng((dir / name).string(), error);
}

} // namespace gametest
