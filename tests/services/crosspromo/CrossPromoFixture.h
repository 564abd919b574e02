/*
 * Gives the more-apps tests one environment: a catalogue server on loopback, a temporary user
 * folder, a set clock and an engine world in which the ad bundle loader runs. SetUp builds the
 * sample bundle and points the settings at the server; a test then shapes the server or Config(),
 * calls Start() and looks at the loader, the log and the stored preferences. Restart() keeps the
 * user folder and the server as they are, while Fresh() empties both back to a first start.
 * Application, preferences, settings and clock are process-wide, so TearDown resets them for the
 * next test.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "engine/time/FrameLoop.h"
#include "kit/AppDefinition.h"
#include "services/crosspromo/AdBundleLoader.h"
#include "services/crosspromo/MoreAppsSettings.h"
#include "services/sdk/LocalClock.h"
#include "tests/support/TempDir.h"
#include "tools/bundle/BundleFolder.h"
#include "tools/catalogue_server/CatalogueServer.h"

namespace crosspromotest {

using Files = std::map<std::string, std::string>;
using playhouse_tools::CatalogueServer;
using services::AdBundleLoader;

constexpr const char* OwnId = "games.playhouse.app";

/// A small PNG of one colour, as bytes.
inline std::string Png(int side = 4) {
    // The image goes through a temporary file because WritePng takes a path; the bytes are read
    // before `dir` removes it. The default side gives 4 * 4 * 4 = 64 bytes, each 200, alpha
    // included. An empty string means the write failed.
    engine::Image image;
    image.width = image.height = side;
    image.rgba.assign(static_cast<std::size_t>(side) * side * 4, 200);
    testsupport::TempDir dir;
    std::string error;
    const std::string path = dir / "p.png";
    if (!image.WritePng(path, error)) return {};
    return testsupport::ReadFile(path);
}

inline std::string Bundle(const Files& files) {
    // The error text is dropped here, so a caller sees only the returned bytes.
    std::string error;
    return engine::BundleArchive::Write(files, error);
}

/// The loopback catalogue server with the sample bundle, a user folder and
/// a pinned clock; Restart() is the next start of the game.
class CrossPromoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        std::string error;
        // The sample comes from the game's own data folder and is built once per test; Fresh()
        // hands the same bytes to the server again.
        sample = playhouse_tools::BuildBundle(engine::Application::dataPath() + "/moreapps/sample", error);
        ASSERT_FALSE(sample.empty()) << error;
        engine::Application::SetDataDir(user.path);
        engine::PlayerPrefs::ResetForTests();
        services::MoreAppsSettings::ResetForTests();
        ASSERT_TRUE(services::sdk::LocalClock::SetStart("2030-03-01T10:00:00"));
        server.SetBundle(sample, 1);
        server.SetSlowSeconds(0.5);
        ASSERT_TRUE(server.Start());
        // Only after Start() has bound a port does host() name the address to use.
        ASSERT_TRUE(services::MoreAppsSettings::SetHostOverride(server.host()));
        app.appNameID = OwnId;
        world.emplace();
    }
    void TearDown() override {
        // The world goes first, so its components end while the preferences and settings they work
        // with are still in place.
        world.reset();
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        services::MoreAppsSettings::ResetForTests();
        services::sdk::LocalClock::ResetForTests();
    }

    /// A first start again, for the next case of a table.
    void Fresh() {
        world.reset();
        std::error_code ec;
        // Only the contents go; the folder itself stays, as it is set as the data folder again
        // below.
        for (const auto& entry : std::filesystem::directory_iterator(user.path, ec)) std::filesystem::remove_all(entry.path(), ec);
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
        engine::Application::SetDataDir(user.path);
        engine::PlayerPrefs::ResetForTests();
        EXPECT_TRUE(services::sdk::LocalClock::SetStart("2030-03-01T10:00:00"));
        server.Reset();
        server.SetBundle(sample, 1);
        log.Clear();
        world.emplace();
    }
    /// Game data of the test's own with this more-apps config.
    void Config(const std::string& json) {
        data.Write("config/more_apps.json", json);
        // Application is reset after the variable changes, and the user folder is read before that
        // reset and set again after it, so the test keeps its preferences and stored files.
        setenv("PLAYHOUSE_DATA", data.path.c_str(), 1);
        const std::string keep = engine::Application::persistentDataPath();
        engine::Application::ResetForTests();
        engine::Application::SetDataDir(keep);
    }
    AdBundleLoader* Start() {
        loader = engine::GameObject::Create("AdBundleLoader")->AddComponent<AdBundleLoader>();
        // Set before Settle() runs the first frames, in which the loader does its work.
        loader->appDefinition = &app;
        Settle();
        return loader;
    }
    /// Until nothing is in flight: every transfer finished and handed over.
    void Settle() {
        // Handing over one transfer can start another, as the catalogue answer leads to the bundle
        // download. So at least two rounds run, and at most 20, each waiting for transfers and
        // then running two frames.
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(engine::HttpClient::WaitForTransfers(10));
            engine::FrameLoop::Run(2);
            if (engine::HttpClient::pending() == 0 && (i > 0)) break;
        }
    }
    /// The next start: a new world, the preferences read back from their file.
    AdBundleLoader* Restart(const char* clock) {
        // The old world ends before the preferences are dropped from memory. Use the loader
        // returned here, not one kept from the earlier start.
        world.reset();
        engine::PlayerPrefs::ResetForTests();
        EXPECT_TRUE(services::sdk::LocalClock::SetStart(clock));
        world.emplace();
        return Start();
    }
    std::string BundleUrl(int version) const {
        // Must match the path the server answers, such as /moreapps/bundle-2.bundle for version 2.
        return "http://" + server.host() + "/moreapps/bundle-" + std::to_string(version) + ".bundle";
    }
    static bool Stored() {
        // One key is enough, so false means that none of the three is left.
        return engine::PlayerPrefs::HasKey(AdBundleLoader::VersionKey) ||
               engine::PlayerPrefs::HasKey(AdBundleLoader::DateKey) || engine::PlayerPrefs::HasKey(AdBundleLoader::PathKey);
    }

    testsupport::TempDir user, data;
    std::string sample;
    CatalogueServer server;
    BramwickKit::AppDefinition app;
    std::optional<engine::World> world;
    engine::LogCapture log;
    // Set by each Start(); not owned here.
    AdBundleLoader* loader = nullptr;
};

} // namespace crosspromotest
