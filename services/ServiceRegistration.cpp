/*
 * Connects the services to the engine: one function registers named runner settings with their
 * handlers and help texts, the other registers classes and the analytics sink. Some settings
 * configure the local clients ahead of use, while others act at once on a running manager or
 * client. Those that act at once return false when their target or value is unusable.
 */
#include "services/ServiceRegistration.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumTable.h"
#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/DataAsset.h"
#include "kit/AnalyticsKit.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUnitConfig.h"
#include "services/analytics/FirebaseManager.h"
#include "services/crosspromo/AdBundleLoader.h"
#include "services/crosspromo/MoreAppsSettings.h"
#include "services/notifications/NotificationManager.h"
#include "services/sdk/LocalPushClient.h"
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
            // Found anew at each call, so no pointer to a manager from an earlier world is kept.
            FirebaseManager* manager = world ? world->FindObjectOfType<FirebaseManager>() : nullptr;
            if (!manager || value.empty()) return false;
            manager->LogEvent(std::string(value));
            return true;
        },
        "an event name: logged through FirebaseManager.LogEvent now (needs a running FirebaseManager)");
    RegisterAdSettings();
    MoreAppsSettings::RegisterSettings();
    RegisterNotificationSettings();
    RunnerSettings::Register(
        "push.message",
        [](std::string_view value) {
            // A push message as the messaging service would hand it over.
            auto* client = dynamic_cast<sdk::LocalPushClient*>(&sdk::ServiceClients::Current().push());
            // The false argument turns exceptions off: malformed text yields a discarded value,
            // which is no object and so fails the next test.
            const nlohmann::json message = nlohmann::json::parse(value, nullptr, false);
            // The pointer cast gives null when the current push client is of another type, and the
            // setting is then refused.
            if (!client || !message.is_object()) return false;
            sdk::PushMessage push;
            // Push data maps text to text, so {"coins": 5, "id": "a"} is delivered as 5 and a:
            // strings go in without their quotes, other values as their JSON text.
            if (message.contains("data") && message["data"].is_object())
                for (const auto& [key, v] : message["data"].items())
                    push.data[key] = v.is_string() ? v.get<std::string>() : v.dump();
            // Assigned only when the JSON holds a notification object; a missing title or body
            // becomes empty text.
            if (message.contains("notification") && message["notification"].is_object())
                push.notification = sdk::PushNotification{message["notification"].value("title", ""),
                                                          message["notification"].value("body", "")};
            client->Deliver(std::move(push));
            return true;
        },
        R"(JSON {"data": {...}, "notification": {"title": ..., "body": ...}}: a push message arrives now)");
    RunnerSettings::Register(
        "ads.load",
        [](std::string_view value) {
            // Lets a script put a banner or medium rectangle up as game code would.
            engine::World* world = engine::World::TryCurrent();
            AdManager* manager = world ? world->FindObjectOfType<AdManager>() : nullptr;
            AdType adType{};
            // adType is used only after EnumParse accepts the text, so an unknown format never
            // loads the zero value it starts with.
            if (!manager || !engine::EnumParse(value, adType)) return false;
            // Returning true after this means the request was passed on, not that an ad loaded:
            // before the ads SDK is ready the manager only logs.
            manager->LoadAdSequentially(adType);
            return true;
        },
        "a format (Banner, MREC, Interstitial ...): the ad manager loads it now (needs a running AdManager)");
}

void RegisterServiceComponents() {
    engine::ComponentRegistry::Register<FirebaseManager>("FirebaseManager");
    engine::AssetRegistry::Register<AdConfigList>("AdConfigList");
    engine::ComponentRegistry::Register<NotificationManager>("NotificationManager");
    engine::ComponentRegistry::Register<AdBundleLoader>("AdBundleLoader");
    engine::ComponentRegistry::Register<MoreAppsAssetBundle>("MoreAppsAssetBundle");
    engine::AssetRegistry::Register<NotificationData>("NotificationData");
    // The client is looked up for each event, so one installed later receives the events that
    // follow.
    BramwickKit::AnalyticsKit::SetSink([](const std::string& name, const BramwickKit::AnalyticsData& data) {
        sdk::ServiceClients::Current().engineAnalytics().CustomEvent(name, data);
    });
}

} // namespace services
