/*
 * Drives FirebaseManager's event logging from the call to what reaches a client or a local file.
 * Two set-ups are used: fakes whose answers the test releases by hand, for exact call order, and
 * the local clients, which answer as simulated frames run. An event takes one of two paths:
 * straight to the analytics client when the manager is ready and online, or into a bounded queue
 * otherwise. The queue empties at readiness or, after an outage, on a timer. The last test follows
 * kit events, which take neither path and land in a file of their own.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "kit/AnalyticsKit.h"
#include "services/ServiceRegistration.h"
#include "tests/services/ServicesFixture.h"

using namespace servicestest;
using engine::LogLevel;
using services::AdType;
using services::EventParameters;
using services::FirebaseManager;
using services::sdk::DependencyStatus;

namespace {

// Ends where the event name begins: the bare prefix counts every queued event, and the prefix plus
// a name picks out one of them.
const char* const kQueued = "⚠ Firebase chưa sẵn sàng hoặc mất mạng! Đẩy vào hàng chờ: ";

class ServicesAnalyticsEvents : public ServicesFixture {
protected:
    /// Fakes for the analytics and remote-config clients, sharing one journal.
    void InstallFakes() {
        // Both fakes write to the same journal, so calls to two different clients can be compared
        // as one ordered list. Call this before StartManager, since the manager begins its
        // dependency check on the client installed at that moment.
        analytics = std::make_shared<FakeAnalytics>(journal);
        remote = std::make_shared<FakeRemoteConfig>(journal);
        services::sdk::ServiceClients::Current().Install(std::shared_ptr<services::sdk::IAnalyticsClient>(analytics));
        services::sdk::ServiceClients::Current().Install(std::shared_ptr<services::sdk::IRemoteConfigClient>(remote));
    }
    /// The local clients, ready and past the remote-config steps.
    FirebaseManager* StartReady() {
        // An empty object is still a valid server answer, so the fetch succeeds and the
        // configuration keeps its defaults.
        ServerValues("{}");
        FirebaseManager* m = StartManager();
        engine::FrameLoop::RunSeconds(1.5f);
        EXPECT_TRUE(m->IsFirebaseReady());
        return m;
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeRemoteConfig> remote;
};

TEST_F(ServicesAnalyticsEvents, EventsBeforeReadinessLeaveInOrderRightAfterFetchAndPushStart) {
    InstallFakes();
    FirebaseManager* m = StartManager();
    m->LogEvent("first");
    m->LogEvent("second", EventParameters{{"n", std::int64_t{2}}});
    m->LogEvent("third");
    EXPECT_EQ(log.Count(LogLevel::Warning, kQueued), 3);
    EXPECT_EQ(m->QueuedEventCount(), 3u);
    // Nothing but the dependency check has reached a client; the three events exist only in the
    // manager's queue.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"check"}));

    // No frame runs between this call and the checks below, so the queue has to be emptied inside
    // the completion callback itself.
    analytics->CompleteCheck(DependencyStatus::Available);
    m->LogEvent("later");
    // The queued events follow "set defaults" without waiting for the defaults to be confirmed,
    // and "later" comes after them because the manager is ready by then.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"check", "collect on", "set defaults", "log first",
                                                        "log second", "log third", "log later"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "✅ Firebase Initialized Successfully."));
    // Four lines: three events from the queue and "later", which was sent directly.
    EXPECT_EQ(log.Count(LogLevel::Info, "✅ Event Sent: "), 4);
    EXPECT_EQ(m->QueuedEventCount(), 0u);
}

TEST_F(ServicesAnalyticsEvents, ParametersBecomeTextInTheirOrderAndNoMapMeansNoParameters) {
    InstallFakes();
    FirebaseManager* m = StartManager();
    analytics->CompleteCheck(DependencyStatus::Available);
    // The names z, a, m are deliberately unsorted: a container that sorted its keys would deliver
    // a first and fail the checks by index.
    m->LogEvent("with", EventParameters{{"z", std::int64_t{5}}, {"a", "text"}, {"m", std::int64_t{-12}}});
    m->LogEvent("empty", EventParameters{});
    m->LogEvent("without");
    ASSERT_EQ(analytics->sent.size(), 3u);
    const auto& with = analytics->sent[0];
    ASSERT_TRUE(with.withParameters);
    ASSERT_EQ(with.parameters.size(), 3u);
    EXPECT_EQ(with.parameters[0].name, "z");
    EXPECT_EQ(with.parameters[0].value, "5");
    EXPECT_EQ(with.parameters[1].value, "text");
    EXPECT_EQ(with.parameters[2].value, "-12");
    // An empty map and no map are different calls for the client: the first sends a parameter list
    // with nothing in it, the second sends no list.
    EXPECT_TRUE(analytics->sent[1].withParameters);
    EXPECT_TRUE(analytics->sent[1].parameters.empty());
    EXPECT_FALSE(analytics->sent[2].withParameters);
}

TEST_F(ServicesAnalyticsEvents, OfflineEventsLeaveWithinFiveSecondsOfTheNetworkReturning) {
    FirebaseManager* m = StartReady();
    Offline();
    m->LogEvent("a");
    m->LogEvent("b");
    m->LogEvent("c");
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string(kQueued) + "b"), 1);
    // Twelve seconds cover more than two five-second timer periods, so the timer had its chances
    // and held the events back.
    engine::FrameLoop::RunSeconds(12);
    EXPECT_TRUE(EventNames().empty()) << "the timer does nothing while offline";

    Online();
    const double back = engine::Time::unscaledTimeAsDouble();
    // A single frame online shows that the return of the network does not itself empty the queue.
    engine::FrameLoop::Run(1);
    EXPECT_TRUE(EventNames().empty()) << "they wait for the timer";
    engine::FrameLoop::RunSeconds(5);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a", "b", "c"}));
    // The run ends one frame later than back + 5, so the time stamped on each event is what proves
    // the five-second bound.
    for (const json& e : Events()) EXPECT_LE(e["time"].get<double>(), back + 5.0);
    EXPECT_EQ(m->QueuedEventCount(), 0u);
}

TEST_F(ServicesAnalyticsEvents, TheQueueIsHandedOverAtReadinessEvenWhenOffline) {
    Offline();
    ServerValues("{}");
    FirebaseManager* m = StartManager();
    // Queued because the manager is not ready yet, whereas "offline" below is queued for lack of a
    // network. The hand-over at readiness does not ask about the network; a later LogEvent does.
    m->LogEvent("early");
    engine::FrameLoop::RunSeconds(1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"early"}));
    m->LogEvent("offline");
    EXPECT_EQ(m->QueuedEventCount(), 1u);
}

TEST_F(ServicesAnalyticsEvents, AFailedClientQueuesForeverAndSendsNothing) {
    // Set before the manager starts, because the check reads it during start-up.
    services::sdk::LocalSdkSettings::dependencyStatus = DependencyStatus::UnavailableUpdateRequired;
    FirebaseManager* m = StartManager();
    engine::FrameLoop::RunSeconds(1);
    m->LogEvent("x");
    m->LogEvent("y");
    // The network is up and the timer has had time to fire twice, so the missing readiness alone
    // keeps both events queued.
    engine::FrameLoop::RunSeconds(12);
    EXPECT_FALSE(m->IsFirebaseReady());
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(m->QueuedEventCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error, "❌ Failed to initialize Firebase."), 1);
}

TEST_F(ServicesAnalyticsEvents, PastItsBoundTheQueueDropsTheOldestWithOneWarning) {
    InstallFakes();
    FirebaseManager* m = StartManager();
    // Three more than fit: e0, e1 and e2 are dropped, e3 becomes the oldest, and the newest is
    // e(MaxQueuedEvents + 2). The three drops share one warning.
    const std::size_t total = FirebaseManager::MaxQueuedEvents + 3;
    for (std::size_t i = 0; i < total; ++i) m->LogEvent("e" + std::to_string(i));
    EXPECT_EQ(m->QueuedEventCount(), FirebaseManager::MaxQueuedEvents);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[FirebaseManager] Event queue full"), 1);

    analytics->CompleteCheck(DependencyStatus::Available);
    ASSERT_EQ(analytics->sent.size(), FirebaseManager::MaxQueuedEvents);
    EXPECT_EQ(analytics->sent.front().name, "e3");
    EXPECT_EQ(analytics->sent.back().name, "e" + std::to_string(total - 1));
}

TEST_F(ServicesAnalyticsEvents, ShowAdSendsTheFormatEventExceptForNative) {
    FirebaseManager* m = StartReady();
    // A null event name marks a format that must send nothing.
    const std::pair<AdType, const char*> cases[] = {
        {AdType::Banner, "ad_banner_show"},      {AdType::MREC, "ad_mrec_show"},
        {AdType::Interstitial, "ad_inter_show"}, {AdType::InterstitialOpen, "ad_inter_open_show"},
        {AdType::Rewarded, "ad_reward_show"},    {AdType::AppOpen, "ad_open_show"},
        {AdType::Native, nullptr},
    };
    for (const auto& [type, event] : cases) {
        SCOPED_TRACE(engine::EnumName(type));
        // The events file keeps growing across the rows, so each row compares with the count
        // before its own call. The log is cleared for the same reason.
        const std::size_t before = Events().size();
        log.Clear();
        m->ShowAd(type, "unit_" + std::string(engine::EnumName(type)));
        const auto events = Events();
        if (!event) {
            EXPECT_EQ(events.size(), before);
            // Native is skipped silently: neither an event nor a log line of any level.
            EXPECT_TRUE(log.Records().empty());
            continue;
        }
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back()["event"], event);
        EXPECT_EQ(events.back()["parameters"], (json{{"name", "unit_" + std::string(engine::EnumName(type))}}));
    }
}

TEST_F(ServicesAnalyticsEvents, RateGameSendsTheRatingAsText) {
    FirebaseManager* m = StartReady();
    m->RateGame(4);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "rate_game");
    // The comparison is typed: a JSON number 4 would not equal the string "4".
    EXPECT_EQ(events[0]["parameters"], (json{{"rate", "4"}}));
}

TEST_F(ServicesAnalyticsEvents, AdRevenueIsReportedInUsdWhateverTheAdWasPaidIn) {
    FirebaseManager* m = StartReady();
    // Paid as 0.0125 EUR: the ads SDK's currency does not travel any further.
    services::sdk::ResponseInfo info{services::sdk::AdapterResponseInfo{"source-17", "Some Network", "Instance A"}};
    m->OnAdRevenuePaidEvent(0.0125, info);
    // An empty response has no adapter entry to take names from; the amount must get through all
    // the same.
    m->OnAdRevenuePaidEvent(0.5, services::sdk::ResponseInfo{});
    const auto lines = ReadLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(lines[0]["monetizationNetwork"], "Some Network");
    EXPECT_EQ(lines[0]["mediationNetwork"], "AdsSdkMediation");
    // The fields are renamed on the way: the source id "source-17" arrives as ad_unit_name and the
    // instance name "Instance A" as ad_format.
    EXPECT_EQ(lines[0]["parameters"], (json{{"ad_unit_name", "source-17"}, {"ad_format", "Instance A"}}));
    // Without its source the money is still reported.
    EXPECT_EQ(lines[1]["currency"], "USD");
    EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ad revenue without ad source information"));
}

TEST_F(ServicesAnalyticsEvents, KitEventsGoToTheEngineAnalyticsFileUnqueued) {
    services::RegisterServiceComponents();
    // Without a network a FirebaseManager event would wait in the queue, so three lines in the
    // file show that kit events bypass it.
    Offline();
    auto* kit = engine::GameObject::Create("Kit")->AddComponent<BramwickKit::AnalyticsKit>();
    kit->Post("ParentalGateSuccess", {{"GateReason", "settings"}});
    kit->Post("TimeSpentInRoom", {{"RoomNumber", "3"}, {"TimeSpent", 12.5}});
    kit->Post("ParentalControl_SoundButton");
    // The sink is set through the class, not through kit, so it does not go away with the
    // component and is emptied here.
    BramwickKit::AnalyticsKit::SetSink({});
    const auto lines = ReadLines(dir / "engine_events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["data"], (json{{"GateReason", "settings"}}));
    EXPECT_EQ(lines[1]["data"], (json{{"RoomNumber", "3"}, {"TimeSpent", 12.5}}));
    EXPECT_EQ(lines[2]["event"], "ParentalControl_SoundButton");
    // A post without data is written with an empty object rather than null, so readers can treat
    // "data" alike on each line.
    EXPECT_EQ(lines[2]["data"], json::object());
    EXPECT_TRUE(EventNames().empty());
}

} // namespace
