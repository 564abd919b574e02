#include "services/ServiceRegistration.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumTable.h"
#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/DataAsset.h"
#include "kit/AnalyticsKit.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUnitConfig.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sdk/LocalSdkSettings.h"
#include "services/sdk/ServiceClients.h"

namespace services {

using engine::RunnerSettings;

void RegisterServiceSettings() {
    RunnerSettings::Register(
        "remoteConfig", [](std::string_view value) { return sdk::LocalSdkSettings::SetRemoteConfigFile(value); },
        "file of the remote-config server's values, JSON key -> value (default data/config/remote_config.json)");
    RunnerSettings::Register(
        "remoteConfig.fetch", [](std::string_view value) { return sdk::LocalSdkSettings::SetFetch(value); },
        "ok, fail, cancel, slow (10 s) or a delay in seconds: how the next fetch ends (default ok, 0.5 s)");
    RunnerSettings::Register(
        "analytics.status", [](std::string_view value) { return sdk::LocalSdkSettings::SetDependencyStatus(value); },
        "available, or a failure: disabled, invalid, missing, permission, updateRequired, updating, other");
    RunnerSettings::Register(
        "analytics.event",
        [](std::string_view value) {
            // Lets a script report an event as game code would.
            engine::World* world = engine::World::TryCurrent();
            FirebaseManager* manager = world ? world->FindObjectOfType<FirebaseManager>() : nullptr;
            if (!manager || value.empty()) return false;
            manager->LogEvent(std::string(value));
            return true;
        },
        "an event name: logged through FirebaseManager.LogEvent now (needs a running FirebaseManager)");
    RegisterAdSettings();
    RunnerSettings::Register(
        "ads.load",
        [](std::string_view value) {
            // Lets a script put a banner or medium rectangle up as game code would.
            engine::World* world = engine::World::TryCurrent();
            AdManager* manager = world ? world->FindObjectOfType<AdManager>() : nullptr;
            AdType adType{};
            if (!manager || !engine::EnumParse(value, adType)) return false;
            manager->LoadAdSequentially(adType);
            return true;
        },
        "a format (Banner, MREC, Interstitial ...): the ad manager loads it now (needs a running AdManager)");
}

void RegisterServiceComponents() {
    engine::ComponentRegistry::Register<FirebaseManager>("FirebaseManager");
    engine::AssetRegistry::Register<AdConfigList>("AdConfigList");
    BramwickKit::AnalyticsKit::SetSink([](const std::string& name, const BramwickKit::AnalyticsData& data) {
        sdk::ServiceClients::Current().engineAnalytics().CustomEvent(name, data);
    });
}

} // namespace services
