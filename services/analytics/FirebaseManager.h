#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldTable.h"
#include "kit/AnalyticsKit.h"
#include "kit/SDKSingleton.h"
#include "services/ads/AdType.h"
#include "services/sdk/DependencyStatus.h"
#include "services/sdk/ResponseInfo.h"
#include "services/sdk/TaskOutcome.h"

namespace services {

/// Event parameters, sent in the order listed; values become text when sent.
using EventParameters = BramwickKit::AnalyticsData;

/// The analytics / remote configuration / push service, reached by the rest
/// of the game through its singleton. It asks the client to become ready when
/// created; until then, and whenever the device is offline, events wait in a
/// queue that is drained at readiness and every 5 s while online.
class FirebaseManager : public SDKSingleton<FirebaseManager> {
public:
    /// Oldest events are dropped past this many, so a run that never gets
    /// the client (or never gets online) does not grow without end.
    static constexpr std::size_t MaxQueuedEvents = 1000;
    /// Sane ranges of the integers read back from remote configuration.
    static constexpr std::pair<int, int> AdDurationNativeCollapseRange{0, 600};
    static constexpr std::pair<int, int> MaxRetryLoadAdRange{0, 10};
    static constexpr std::pair<int, int> CountDownTimeRange{0, 60};

    static void Fields(engine::FieldTable<FirebaseManager>& t);

    void Awake() override;
    void Start() override;

    /// Sends now when ready and online, else queues.
    void LogEvent(const std::string& eventName, std::optional<EventParameters> parameters = std::nullopt);
    /// The show event of the format, with "name" = `name`; nothing for Native.
    void ShowAd(AdType adType, const std::string& name);
    void RateGame(int rate);
    /// `revenue` in whole currency units; always reported as "USD".
    void OnAdRevenuePaidEvent(double revenue, const sdk::ResponseInfo& responseInfo);

    /// None until remote configuration is activated.
    std::optional<std::string> GetRemoteConfigString(const std::string& key) const;
    /// 0 until remote configuration is activated, and for a value that is not
    /// a 32-bit integer.
    int GetRemoteConfigInt(const std::string& key) const;

    bool IsFirebaseReady() const { return isFirebaseReady; }
    /// The push topic every installation shares.
    static constexpr const char* PushTopic = "/topics/all";
    bool IsRemoteConfigFetched() const { return isRemoteConfigFetched; }
    std::size_t QueuedEventCount() const { return eventQueue.size(); }

private:
    struct QueuedEvent {
        std::string eventName;
        std::optional<EventParameters> parameters;
    };

    void InitializeFirebase();
    void OnDependenciesChecked(sdk::DependencyStatus status);
    bool IsInternetAvailable() const;
    void SendEvent(const std::string& eventName, const std::optional<EventParameters>& parameters);
    void ProcessQueuedEvents();
    void CheckInternetAndProcessEvents();

    void FetchRemoteConfig();
    void OnRemoteConfigDefaultsSet();
    void OnRemoteConfigFetched(sdk::TaskOutcome outcome);
    void OnRemoteConfigActivated();
    void ReadBack(const char* key, bool& field) const;
    void ReadBack(const char* key, int& field, std::pair<int, int> range) const;

    /// The push-message set-up belongs to the notifications work; it is run
    /// from here so the readiness step keeps its order.
    void InitializePushMessaging();

    bool isFirebaseReady = false;
    bool isRemoteConfigFetched = false;
    std::deque<QueuedEvent> eventQueue;
    bool droppingEvents = false; // warned about the full queue since it last drained
};

} // namespace services
