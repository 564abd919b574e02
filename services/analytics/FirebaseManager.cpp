/*
 * Reports game events, ad revenue and push messages, and copies remote configuration into
 * GameConfig. Awake starts a dependency check whose answer sets isFirebaseReady, then starts
 * remote configuration and push messaging and drains the event queue. Remote configuration is a
 * chain of callbacks: set defaults, fetch, activate, read back; a failed fetch ends it and leaves
 * GameConfig as it was. LogEvent and the repeating timer share the queue, which holds events while
 * the service is unready or the device is offline.
 */
#include "services/analytics/FirebaseManager.h"

#include <limits>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "services/config/GameConfig.h"
#include "services/sdk/ServiceClients.h"

namespace services {

using engine::Debug;

namespace {

/// A remote value for a log line: short, so a huge value cannot flood the log.
std::string Shown(const sdk::RemoteConfigValue& value) {
    // A 50-character value is logged as its first 40 characters, three dots and the two quotes, 45
    // characters in all.
    std::string text = value.AsString();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return "\"" + text + "\"";
}

// Builds only the front of the warning; the caller adds what happens next. A CountDownTime of 90
// reads: is outside 0..60 ("90"), followed by "; keeping 10" if the field still holds 10.
std::string BadValue(const std::string& key, const sdk::RemoteConfigValue& value, const std::string& why) {
    return "[FirebaseManager] Remote config value of \"" + key + "\" " + why + " (" + Shown(value) + ")";
}

} // namespace

void FirebaseManager::Fields(engine::FieldTable<FirebaseManager>& t) {
    t.State("isFirebaseReady", &FirebaseManager::isFirebaseReady);
    t.State("isRemoteConfigFetched", &FirebaseManager::isRemoteConfigFetched);
    t.Method("CheckInternetAndProcessEvents", &FirebaseManager::CheckInternetAndProcessEvents);
}

void FirebaseManager::Awake() { InitializeFirebase(); }

// The text must stay equal to the method name registered in Fields, so rename both together.
void FirebaseManager::Start() { InvokeRepeating("CheckInternetAndProcessEvents", 5.0f, 5.0f); }

// Start-up and the event queue ----------------------------------------------

void FirebaseManager::InitializeFirebase() {
    // The answer may come after this object is destroyed, so the callback carries a Ref and tests
    // it before the call. The remote configuration callbacks below do the same.
    engine::Ref<FirebaseManager> self(this);
    sdk::ServiceClients::Current().analytics().CheckAndFixDependencies([self](sdk::DependencyStatus status) {
        if (self) self->OnDependenciesChecked(status);
    });
}

void FirebaseManager::OnDependenciesChecked(sdk::DependencyStatus status) {
    // Any status other than Available leaves this false, and nothing here checks again. LogEvent
    // then goes on queueing, and remote configuration and push messaging are not started.
    isFirebaseReady = status == sdk::DependencyStatus::Available;
    sdk::ServiceClients::Current().analytics().SetAnalyticsCollectionEnabled(true);
    if (!isFirebaseReady) {
        Debug::LogError("❌ Failed to initialize Firebase.");
        return;
    }
    Debug::Log("✅ Firebase Initialized Successfully.");
    FetchRemoteConfig();
    InitializePushMessaging();
    // Events logged since Awake go out now, in the order they were logged, without waiting for the
    // next timer tick.
    ProcessQueuedEvents();
}

void FirebaseManager::InitializePushMessaging() {
    sdk::IPushClient& push = sdk::ServiceClients::Current().push();
    // The token identifies the device to the sender: it stays out of the log.
    push.OnTokenReceived([](const std::string&) { Debug::Log("🔑 FCM registration token received."); });
    // A message's data and texts may carry anything: only its keys and count are logged.
    push.OnMessageReceived([](const sdk::PushMessage& message) {
        std::string keys;
        // Joins the keys with commas: entries named a and b give "2 data entries [a, b]".
        for (const auto& [key, value] : message.data) keys += (keys.empty() ? "" : ", ") + key;
        Debug::Log("📩 FCM Message Received: " + std::to_string(message.data.size()) + " data entries [" + keys + "]");
        if (message.notification) {
            Debug::Log("🔔 Notification Title: (" + std::to_string(message.notification->title.size()) + " characters)");
            Debug::Log("📜 Notification Body: (" + std::to_string(message.notification->body.size()) + " characters)");
        }
    });
    // The outcome is only logged; no other step waits for the subscription.
    push.Subscribe(PushTopic, [](sdk::TaskOutcome outcome) {
        if (outcome == sdk::TaskOutcome::Succeeded) Debug::Log("✅ Subscribed to FCM Topic: all");
        else Debug::LogError("❌ Failed to subscribe to FCM topic.");
    });
}

bool FirebaseManager::IsInternetAvailable() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Takes the parameters by value so that the queueing path can move them into the queue rather than
// copy them again.
void FirebaseManager::LogEvent(const std::string& eventName, std::optional<EventParameters> parameters) {
    if (isFirebaseReady && IsInternetAvailable()) {
        SendEvent(eventName, parameters);
        return;
    }
    Debug::LogWarning("⚠ Firebase chưa sẵn sàng hoặc mất mạng! Đẩy vào hàng chờ: " + eventName);
    // Room is made before the new event is added, so the size stays at the limit: with 1000
    // waiting, the oldest goes, 999 remain and the new one makes 1000 again.
    if (eventQueue.size() >= MaxQueuedEvents) {
        // Warns on the first drop only; ProcessQueuedEvents re-arms the warning once the queue is
        // empty.
        if (!droppingEvents)
            Debug::LogWarning("[FirebaseManager] Event queue full (" + std::to_string(MaxQueuedEvents) +
                              " events): dropping the oldest");
        droppingEvents = true;
        eventQueue.pop_front();
    }
    eventQueue.push_back({eventName, std::move(parameters)});
}

// Tests neither readiness nor the network; that is left to the callers. Without parameters the
// shorter client call is used, while a present but empty set still goes out as an empty list.
void FirebaseManager::SendEvent(const std::string& eventName, const std::optional<EventParameters>& parameters) {
    sdk::IAnalyticsClient& client = sdk::ServiceClients::Current().analytics();
    if (parameters) {
        std::vector<sdk::EventParameter> list;
        list.reserve(parameters->size());
        for (const auto& [key, value] : *parameters) list.push_back({key, BramwickKit::ToText(value)});
        client.LogEvent(eventName, list);
    } else {
        client.LogEvent(eventName);
    }
    Debug::Log("✅ Event Sent: " + eventName);
}

void FirebaseManager::ProcessQueuedEvents() {
    while (!eventQueue.empty()) {
        // The event leaves the queue before it is sent, so the queue stays consistent if the
        // client call leads back into LogEvent.
        QueuedEvent event = std::move(eventQueue.front());
        eventQueue.pop_front();
        SendEvent(event.eventName, event.parameters);
    }
    droppingEvents = false;
}

// Run by the timer started in Start. It picks up events queued while offline, and does nothing
// until both conditions hold.
void FirebaseManager::CheckInternetAndProcessEvents() {
    if (IsInternetAvailable() && isFirebaseReady) ProcessQueuedEvents();
}

// Event helpers ---------------------------------------------------------------

void FirebaseManager::ShowAd(AdType adType, const std::string& name) {
    // Built once, on the first call. A format without an entry sends nothing, so a new AdType
    // needs a line here to be reported. MREC with the name "menu" sends ad_mrec_show with name =
    // menu.
    static const std::map<AdType, const char*> events = {
        {AdType::Banner, "ad_banner_show"},       {AdType::MREC, "ad_mrec_show"},
        {AdType::Interstitial, "ad_inter_show"},  {AdType::InterstitialOpen, "ad_inter_open_show"},
        {AdType::Rewarded, "ad_reward_show"},     {AdType::AppOpen, "ad_open_show"},
    };
    const auto it = events.find(adType);
    if (it == events.end()) return;
    LogEvent(it->second, EventParameters{{"name", name}});
}

void FirebaseManager::RateGame(int rate) { LogEvent("rate_game", EventParameters{{"rate", std::int64_t{rate}}}); }

void FirebaseManager::OnAdRevenuePaidEvent(double revenue, const sdk::ResponseInfo& responseInfo) {
    // A report without its source still carries the money, so it is sent
    // with empty names rather than lost.
    sdk::AdapterResponseInfo source;
    if (responseInfo.loadedAdapterResponseInfo) source = *responseInfo.loadedAdapterResponseInfo;
    else Debug::LogWarning("[FirebaseManager] Ad revenue without ad source information; reported with empty names");

    const std::map<std::string, std::string> extra = {
        {"ad_unit_name", source.adSourceId},
        {"ad_format", source.adSourceInstanceName},
    };
    // Goes straight to the attribution client, past the event queue, so it depends neither on
    // isFirebaseReady nor on the network test.
    sdk::ServiceClients::Current().attribution().LogAdRevenue(
        {source.adSourceName, sdk::MediationNetwork::AdsSdkMediation, "USD", revenue}, extra);
}

// Remote configuration --------------------------------------------------------

void FirebaseManager::FetchRemoteConfig() {
    // Taken from the fields as they stand now, so a key the server does not define reads back as
    // the value the game is already using. The keys must match those passed to ReadBack.
    const sdk::RemoteConfigDefaults defaults = {
        {"IsRequireInternet", GameConfig::IsRequireInternet},
        {"ShowAdsCloseWindows", GameConfig::ShowAdsCloseWindows},
        {"ShowAdsDock", GameConfig::ShowAdsDock},
        {"ShowAdsDrag", GameConfig::ShowAdsDrag},
        {"IsRetryLoadAds", GameConfig::IsRetryLoadAds},
        {"AdDurationNativeCollapse", std::int64_t{GameConfig::AdDurationNativeCollapse}},
        {"UseBannerNative", GameConfig::UseBannerNative},
        {"MaxRetryLoadAd", std::int64_t{GameConfig::MaxRetryLoadAd}},
        {"CountDownTime", std::int64_t{GameConfig::CountDownTime}},
        {"InReview", GameConfig::InReview},
    };
    engine::Ref<FirebaseManager> self(this);
    // The outcome of setting the defaults is ignored: the fetch goes ahead either way.
    sdk::ServiceClients::Current().remoteConfig().SetDefaults(defaults, [self](sdk::TaskOutcome) {
        if (self) self->OnRemoteConfigDefaultsSet();
    });
}

void FirebaseManager::OnRemoteConfigDefaultsSet() {
    engine::Ref<FirebaseManager> self(this);
    sdk::ServiceClients::Current().remoteConfig().Fetch(0, [self](sdk::TaskOutcome outcome) {
        if (self) self->OnRemoteConfigFetched(outcome);
    });
}

void FirebaseManager::OnRemoteConfigFetched(sdk::TaskOutcome outcome) {
    // isRemoteConfigFetched stays false here, so GetRemoteConfigString goes on returning none and
    // GetRemoteConfigInt 0.
    if (outcome != sdk::TaskOutcome::Succeeded) {
        Debug::LogError("❌ Failed to fetch remote config.");
        return;
    }
    engine::Ref<FirebaseManager> self(this);
    // The flag handed to the callback is not looked at; the values are read back whichever way it
    // comes.
    sdk::ServiceClients::Current().remoteConfig().Activate([self](bool) {
        if (self) self->OnRemoteConfigActivated();
    });
}

void FirebaseManager::OnRemoteConfigActivated() {
    // From here on the two getters ask the client instead of giving their early answers.
    isRemoteConfigFetched = true;
    Debug::Log("✅ Remote Config Fetched and Activated.");
    ReadBack("IsRequireInternet", GameConfig::IsRequireInternet);
    ReadBack("IsRetryLoadAds", GameConfig::IsRetryLoadAds);
    ReadBack("AdDurationNativeCollapse", GameConfig::AdDurationNativeCollapse, AdDurationNativeCollapseRange);
    ReadBack("UseBannerNative", GameConfig::UseBannerNative);
    ReadBack("InReview", GameConfig::InReview);
    ReadBack("MaxRetryLoadAd", GameConfig::MaxRetryLoadAd, MaxRetryLoadAdRange);
    ReadBack("CountDownTime", GameConfig::CountDownTime, CountDownTimeRange);
}

// The field is a reference to the GameConfig static and is written only when the value parses, so
// a bad value leaves the current setting in force.
void FirebaseManager::ReadBack(const char* key, bool& field) const {
    const sdk::RemoteConfigValue value = sdk::ServiceClients::Current().remoteConfig().GetValue(key);
    if (const auto flag = value.AsBool()) {
        field = *flag;
        return;
    }
    Debug::LogWarning(BadValue(key, value, "is not a boolean") + "; keeping " + (field ? "true" : "false"));
}

// Both ends of the range are allowed, and a value outside is refused, not clamped. With 0..60, a
// fetched 60 is stored, while 61 leaves the field as it was.
void FirebaseManager::ReadBack(const char* key, int& field, std::pair<int, int> range) const {
    const sdk::RemoteConfigValue value = sdk::ServiceClients::Current().remoteConfig().GetValue(key);
    const auto number = value.AsLong();
    if (!number) {
        Debug::LogWarning(BadValue(key, value, "is not an integer") + "; keeping " + std::to_string(field));
        return;
    }
    // A negative or huge countdown would leave the break panel impossible to close.
    if (*number < range.first || *number > range.second) {
        Debug::LogWarning(BadValue(key, value, "is outside " + std::to_string(range.first) + ".." +
                                                   std::to_string(range.second)) +
                          "; keeping " + std::to_string(field));
        return;
    }
    // The range has int bounds, so a value that passed the test above fits and the cast loses
    // nothing.
    field = static_cast<int>(*number);
}

std::optional<std::string> FirebaseManager::GetRemoteConfigString(const std::string& key) const {
    // None means not activated yet, which lets callers tell that state from an activated value
    // that is an empty string.
    if (!isRemoteConfigFetched) return std::nullopt;
    return sdk::ServiceClients::Current().remoteConfig().GetValue(key).AsString();
}

int FirebaseManager::GetRemoteConfigInt(const std::string& key) const {
    if (!isRemoteConfigFetched) return 0;
    // The source is tested before the number, so an undefined key gives 0 without a warning, while
    // a defined value that does not parse is logged.
    const sdk::RemoteConfigValue value = sdk::ServiceClients::Current().remoteConfig().GetValue(key);
    if (value.source() == sdk::ValueSource::Static) return 0; // nobody defined the key
    const auto number = value.AsLong();
    if (!number) {
        Debug::LogWarning(BadValue(key, value, "is not an integer") + "; reading 0");
        return 0;
    }
    // Narrowing would turn an out-of-range value into an unrelated number.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        Debug::LogWarning(BadValue(key, value, "does not fit 32 bits") + "; reading 0");
        return 0;
    }
    return static_cast<int>(*number);
}

} // namespace services
