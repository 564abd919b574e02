/*
 * Gives the service tests a common starting state and two ways to drive the manager. With the
 * local clients, a test writes server values to a file, starts the manager, runs frames and reads
 * the sent events back from a JSON lines file. With the fakes, both clients write into one shared
 * Journal and hold their callbacks until the test completes them. The services keep their state in
 * statics, so SetUp and TearDown reset them around each test.
 */
#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "services/SDKManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/ads/FamiliesMode.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"
#include "services/sdk/IAnalyticsClient.h"
#include "services/sdk/IRemoteConfigClient.h"
#include "services/sdk/LocalSdkSettings.h"
#include "services/sdk/ServiceClients.h"
#include "tests/support/TempDir.h"

namespace servicestest {

using nlohmann::json;

/// Every JSON line of a file; empty when it does not exist.
inline std::vector<json> ReadLines(const std::string& file) {
    std::vector<json> out;
    std::ifstream in(file);
    // Blank lines are skipped because json::parse throws on empty text. A malformed line throws
    // too, which fails the test that reads it.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

/// All GameConfig fields, to compare before and after.
struct ConfigSnapshot {
    // These initialisers run at construction, so each new ConfigSnapshot() is a fresh reading of
    // the statics. A field added to GameConfig must be added here too, or comparisons will miss
    // it.
    bool InReview = services::GameConfig::InReview;
    int AdDuration = services::GameConfig::AdDuration;
    int MaxRetryLoadAd = services::GameConfig::MaxRetryLoadAd;
    int CountDownTime = services::GameConfig::CountDownTime;
    bool UseBannerNative = services::GameConfig::UseBannerNative;
    int AdDurationNativeCollapse = services::GameConfig::AdDurationNativeCollapse;
    bool IsRetryLoadAds = services::GameConfig::IsRetryLoadAds;
    bool ShowAdsCloseWindows = services::GameConfig::ShowAdsCloseWindows;
    bool ShowAdsDock = services::GameConfig::ShowAdsDock;
    bool ShowAdsDrag = services::GameConfig::ShowAdsDrag;
    bool IsRequireInternet = services::GameConfig::IsRequireInternet;
    bool operator==(const ConfigSnapshot&) const = default;
};

/// A fresh world, data folder and settings; the local clients unless a
/// test installs fakes before starting the manager.
class ServicesFixture : public ::testing::Test {
protected:
    // Order matters in two places: the data folder is set after the Application reset, and the
    // server file path after the LocalSdkSettings reset, so that neither reset can undo them.
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetDataDir(dir.path);
        // Families mode is off here so the ads follow their plain rules; its own cases switch it on.
        services::FamiliesMode::defaultOn = false;
        services::GameConfig::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
        services::sdk::LocalSdkSettings::remoteConfigFile = dir / "server.json";
        services::FirebaseManager::ResetForTests();
        services::AdsConsentController::ResetForTests();
        services::SDKManager::ResetForTests();
    }
    // Statics outlive the fixture object, so what SetUp or a test changed is reset here before
    // another suite runs in the same process.
    void TearDown() override {
        engine::Application::ResetForTests();
        services::FamiliesMode::ResetForTests();
        services::GameConfig::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
    }

    // Writes to the path SetUp stored as remoteConfigFile. The text is not parsed here, so a test
    // can also supply malformed JSON.
    void ServerValues(const std::string& text) { dir.Write("server.json", text); }
    services::FirebaseManager* StartManager() { return services::FirebaseManager::Instance(); }
    void Offline() { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }
    void Online() { engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork); }

    // Reads the file anew on each call, so it shows what has been written so far; run frames first
    // to let queued events go out.
    std::vector<json> Events() const { return ReadLines(dir / "events.jsonl"); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const json& e : Events()) names.push_back(e["event"]);
        return names;
    }

    // Members are destroyed in reverse order, so the folder object outlives the world and the log
    // capture.
    testsupport::TempDir dir;
    engine::World world;
    engine::LogCapture log;
};

/// Client fakes that write every call into one journal and complete only
/// when the test says so, so the order of calls can be checked.
struct Journal {
    // Both fakes hold the same journal through a shared_ptr, which keeps the order of calls across
    // the two clients, not just within one.
    std::vector<std::string> calls;
};

class FakeAnalytics final : public services::sdk::IAnalyticsClient {
public:
    explicit FakeAnalytics(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void CheckAndFixDependencies(std::function<void(services::sdk::DependencyStatus)> done) override {
        journal->calls.push_back("check");
        // Kept, not called: the check stays open until CompleteCheck.
        pendingCheck = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        journal->calls.push_back(enabled ? "collect on" : "collect off");
    }
    void LogEvent(const std::string& name) override {
        journal->calls.push_back("log " + name);
        sent.push_back({name, false, {}});
    }
    void LogEvent(const std::string& name, const std::vector<services::sdk::EventParameter>& parameters) override {
        journal->calls.push_back("log " + name);
        sent.push_back({name, true, parameters});
    }
    void CompleteCheck(services::sdk::DependencyStatus status) {
        // The callback is moved out and the slot cleared before the call, so a callback that
        // starts another check can store its own without losing it. A check must be pending, since
        // calling an empty std::function throws.
        auto done = std::move(pendingCheck);
        pendingCheck = nullptr;
        done(status);
    }

    struct Sent {
        std::string name;
        // Tells the two LogEvent overloads apart, since an event sent with an empty parameter list
        // would otherwise look the same as one sent without.
        bool withParameters;
        std::vector<services::sdk::EventParameter> parameters;
    };
    std::vector<Sent> sent;

private:
    std::shared_ptr<Journal> journal;
    std::function<void(services::sdk::DependencyStatus)> pendingCheck;
};

class FakeRemoteConfig final : public services::sdk::IRemoteConfigClient {
public:
    explicit FakeRemoteConfig(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void SetDefaults(const services::sdk::RemoteConfigDefaults& d, std::function<void(services::sdk::TaskOutcome)> done) override {
        journal->calls.push_back("set defaults");
        // The defaults can be read through GetValue at once, even while the completion is still
        // pending.
        defaults = d;
        pendingDefaults = std::move(done);
    }
    void Fetch(double cacheExpirySeconds, std::function<void(services::sdk::TaskOutcome)> done) override {
        // The cast drops the fraction, so an expiry of 0.5 is written as "fetch 0" and 3600.0 as
        // "fetch 3600".
        journal->calls.push_back("fetch " + std::to_string(static_cast<int>(cacheExpirySeconds)));
        pendingFetch = std::move(done);
    }
    void Activate(std::function<void(bool)> done) override {
        journal->calls.push_back("activate");
        pendingActivate = std::move(done);
    }
    // Reads go into the journal too, although the method is const, because the journal sits behind
    // a pointer.
    services::sdk::RemoteConfigValue GetValue(const std::string& key) const override {
        journal->calls.push_back("get " + key);
        // A server value wins over a default with the same key. It is visible as soon as the test
        // puts it in the map, whether or not Activate was called; a key found in neither gives an
        // empty result.
        if (auto it = values.find(key); it != values.end()) return {it->second, services::sdk::ValueSource::Remote};
        for (const auto& [k, v] : defaults)
            if (k == key) return {std::visit([](auto x) { return json(x); }, v), services::sdk::ValueSource::Default};
        return {};
    }

    services::sdk::RemoteConfigDefaults defaults;
    std::map<std::string, json> values;
    // Tests call these directly. They stay set after the call, unlike the pending check, so
    // calling one twice runs the callback twice.
    std::function<void(services::sdk::TaskOutcome)> pendingDefaults, pendingFetch;
    std::function<void(bool)> pendingActivate;

private:
    std::shared_ptr<Journal> journal;
};

} // namespace servicestest
