#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/platform/Application.h"
#include "services/SDKManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/analytics/FirebaseManager.h"
#include "tests/support/TempDir.h"

namespace apptest {

inline std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// The game's data from the source tree, its output in a temporary folder,
/// and the services fresh, so each case is a run of its own.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { FreshRun(out.path); }
    /// A run that starts from nothing: no stored preferences, no services.
    void FreshRun(const std::filesystem::path& dataDir) {
        setenv("PLAYHOUSE_DATA", (SourceDir() + "/data").c_str(), 1);
        engine::Application::ResetForTests();
        engine::Application::SetDataDir(dataDir);
        playhouse::Game::RegisterAll();
        services::SDKManager::ResetForTests();
        services::AdManager::ResetForTests();
        services::AdsConsentController::ResetForTests();
        services::FirebaseManager::ResetForTests();
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }
    testsupport::TempDir out;
};

} // namespace apptest
