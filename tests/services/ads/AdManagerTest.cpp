/*
 * Drives AdManager against the local ads SDK on a simulated clock and judges it by the recorded ad
 * requests, the ad on screen, the log and the analytics events. A test usually sets its globals
 * and scripted outcomes, starts the manager with a list of units, runs frames until loads finish,
 * then shows an ad and runs on until it closes. Loads, retries and closes advance only while
 * frames run, so the lengths of those runs are part of what is tested. Tables of cases cover the
 * rules that differ by ad type or by time.
 */
#include <algorithm>
#include <regex>

#include "engine/time/Time.h"
#include "services/ads/AdManager.h"
#include "tests/services/ads/AdsFixture.h"

using namespace adstest;
using engine::FrameLoop;
using engine::LogLevel;
using services::AdManager;
using services::AdUnitConfig;
using services::GameConfig;
using services::sdk::AppState;
using services::sdk::LocalAdsSettings;

namespace {

class ServicesAdManager : public AdsFixture {
protected:
    // The manager is reset before the scene is made active, so it starts out in scene index 1.
    // Index 0 is the loading scene, where start-up loads different ads.
    void SetUp() override {
        AdsFixture::SetUp();
        AdManager::ResetForTests();
        world.SetActiveScene(world.CreateScene("Game", 1));
    }
    void TearDown() override {
        // Goes before the base TearDown, so the manager is gone before the things it uses are
        // reset.
        AdManager::ResetForTests();
        AdsFixture::TearDown();
    }

    static AdUnitConfig Unit(AdType type, const std::string& name, int priority = 0) {
        // The id is the name behind "local/", so a test can turn a recorded id back into a unit
        // name.
        AdUnitConfig c = Config(type, name, "local/" + name);
        c.priority = priority;
        return c;
    }
    /// Made, started (units and monitor) and run until the SDK reports it is
    /// up: the consent refresh, the form and the start-up answer in the frame loop.
    AdManager* StartAds(std::vector<AdUnitConfig> units) {
        AdManager* m = AdManager::Instance();
        // The units must be in place before Init, which starts them.
        m->SetConfigForTests(std::move(units));
        m->Init();
        FrameLoop::Run(1);
        // The limit of 120 frames makes an SDK that does not come up fail the check below instead
        // of hanging the run.
        for (int frame = 0; frame < 120 && !m->isAdServiceInitialized(); ++frame) FrameLoop::Run(1);
        EXPECT_TRUE(m->isAdServiceInitialized());
        return m;
    }
    // Ids come in the order the requests were made, which is what the loading order tests compare.
    std::vector<std::string> RequestedIds() const {
        std::vector<std::string> ids;
        for (const auto& r : AdRecords("request")) ids.push_back(r["adUnitId"]);
        return ids;
    }
    int Requests(const std::string& format) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matching records.
        for (const auto& r : AdRecords("request")) n += r["format"] == format;
        return n;
    }
    std::vector<std::string> SentEventNames() {
        // Events need frames to be sent, so calling this also moves the clock on by a second.
        // Anything that depends on the current moment, such as the ad on screen, must be checked
        // first.
        FrameLoop::RunSeconds(1.0f);
        return EventNames();
    }
    /// Started with one loaded unit of the format; the SDK's start already loads Interstitial and AppOpen.
    AdManager* StartLoaded(AdType type) {
        AdManager* m = StartAds({Unit(type, "unit")});
        // Asking again for the two types loaded at start could add a second request and upset the
        // tests that count them.
        if (type != AdType::Interstitial && type != AdType::AppOpen) m->LoadAdSequentially(type);
        FrameLoop::RunSeconds(1.0f);
        return m;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    /// The delays of the "Retry coroutine started" lines, in order.
    std::vector<float> RetryDelays() const {
        // Built once and shared, as compiling a regex is slow. The group captures the seconds, so
        // a line ending in "waiting 4.35s" gives 4.35.
        static const std::regex pattern(R"(Retry coroutine started for \w+, waiting ([0-9.]+)s)");
        std::vector<float> out;
        std::smatch m;
        for (const auto& r : log.Records())
            if (std::regex_search(r.message, m, pattern)) out.push_back(std::stof(m[1]));
        return out;
    }
};

// Loading order ---------------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> units; ///< name, priority, in configuration order
    std::vector<std::string> expected;              ///< ids in request order
};

// Joins the fixture with a table row, so each row runs as its own test with a fresh manager.
class ServicesAdManagerOrder : public ServicesAdManager, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ServicesAdManagerOrder, SequentialLoadingTriesLowestPriorityFirstTiesInConfigOrder) {
    const OrderCase& c = GetParam();
    std::vector<AdUnitConfig> units;
    for (const auto& [name, priority] : c.units) units.push_back(Unit(AdType::Interstitial, name, priority));
    // Outcomes are used up one per request. In the Descending row "c" fails, "b" fails and "a"
    // fills, so all three units appear in the request list.
    Script("fail,fail,fill");
    AdManager* m = StartAds(units);
    FrameLoop::RunSeconds(2.0f);
    EXPECT_EQ(RequestedIds(), c.expected);
    EXPECT_TRUE(m->IsAdReady(AdType::Interstitial));
    // The last id requested is the one that filled; substr(6) cuts off "local/", turning "local/a"
    // into "a".
    EXPECT_TRUE(m->FindUnit(c.expected.back().substr(6))->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdManagerOrder,
                         ::testing::Values(OrderCase{"Descending", {{"a", 3}, {"b", 2}, {"c", 1}}, {"local/c", "local/b", "local/a"}},
                                           OrderCase{"Ties", {{"a", 2}, {"b", 1}, {"c", 1}}, {"local/b", "local/c", "local/a"}},
                                           OrderCase{"AllEqual", {{"a", 0}, {"b", 0}, {"c", 0}}, {"local/a", "local/b", "local/c"}}),
                         [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

TEST_F(ServicesAdManager, LoadingStopsAtTheFirstFillAndShowPicksTheLowestPriority) {
    // The units are listed against their priority, so taking them in list order would fail the
    // test.
    AdManager* m = StartAds({Unit(AdType::Interstitial, "second", 2), Unit(AdType::Interstitial, "first", 1)});
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(RequestedIds(), std::vector<std::string>{"local/first"});
    // Loaded directly, because sequential loading stopped at "first". With both ready, the choice
    // at show time can rest on priority alone.
    m->FindUnit("second")->LoadAd();
    FrameLoop::RunSeconds(1.0f);
    ASSERT_TRUE(m->FindUnit("second")->IsLoaded());

    m->ShowAd(AdType::Interstitial, "dock");
    // A show request takes effect in the frame loop, so frames must pass before the ad on screen
    // is checked.
    FrameLoop::Run(2);
    ASSERT_TRUE(Sdk().ShownAd());
    EXPECT_EQ(Sdk().ShownAd()->adUnitId, "local/first");
}

TEST_F(ServicesAdManager, InitDoneInTheLoadingSceneLoadsOnlyTheOpeningInterstitial) {
    // Replaces the game scene from SetUp with scene index 0, which holds back the other formats
    // until LoadAdManual.
    world.SetActiveScene(world.CreateScene("Loading", 0));
    int finished = 0;
    AdManager* m = AdManager::Instance();
    // Added before the start so that the finish of the first load cannot be missed; StartAds then
    // works on this same instance.
    m->OnFinishLoadInterOpen.Add([&] { ++finished; });
    StartAds({Unit(AdType::InterstitialOpen, "open"), Unit(AdType::Interstitial, "inter"), Unit(AdType::AppOpen, "app")});
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(RequestedIds(), std::vector<std::string>{"local/open"});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(m->IsCallLoadManual());

    m->LoadAdManual();
    m->LoadAdManual(); // only the first call loads
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(RequestedIds(), (std::vector<std::string>{"local/open", "local/inter", "local/app"}));
}

// Cooldown --------------------------------------------------------------------------

struct CooldownCase {
    // The rows lie below, exactly on and above the 30 s limit; the row at 30 must still be
    // refused.
    double secondsAfterClose;
    bool shown;
};

class ServicesAdManagerCooldown : public ServicesAdManager, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(ServicesAdManagerCooldown, InterstitialOnlyStrictlyAfterAdDurationOnTheEngineClock) {
    const CooldownCase c = GetParam();
    GameConfig::AdDuration = 30;
    AdManager* m = StartAds({Unit(AdType::Interstitial, "inter")});
    FrameLoop::RunSeconds(1.0f);
    ASSERT_TRUE(m->IsAdReady(AdType::Interstitial));
    // Starts the cooldown without showing an ad, so no show time blurs the measured gap.
    m->TriggerAdClosed(AdType::Interstitial); // as a unit reports an earlier interstitial's close
    // One step of exact length: the engine's unscaled clock is what counts.
    const double closedAt = engine::Time::unscaledTimeAsDouble();
    // Many small frames would add up rounding errors and could push the 30 s row past the limit.
    // The assertion after it confirms the gap before the result is judged.
    FrameLoop::Step(static_cast<float>(c.secondsAfterClose));
    ASSERT_DOUBLE_EQ(engine::Time::unscaledTimeAsDouble() - closedAt, c.secondsAfterClose);

    // Drops start-up messages, so a cooldown warning found below belongs to this show.
    log.Clear();
    m->ShowAd(AdType::Interstitial, "dock");
    FrameLoop::Run(2);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "[AdManager] Interstitial cooldown not passed."), !c.shown);
    EXPECT_EQ(Sdk().ShownAd().has_value(), c.shown);
    EXPECT_EQ(Has(SentEventNames(), "ad_interstitial_dock_show"), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdManagerCooldown,
                         ::testing::Values(CooldownCase{20.0, false}, CooldownCase{30.0, false}, CooldownCase{31.0, true}));

struct RecordCase {
    AdType type;
    // False for the plain interstitial alone: its cooldown is still open while the ad is on screen
    // and begins at the close.
    bool recordsAtShow;
};

class ServicesAdManagerRecord : public ServicesAdManager, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ServicesAdManagerRecord, CooldownStartsAtShowOrOnlyAtClose) {
    const RecordCase c = GetParam();
    AdManager* m = StartLoaded(c.type);
    ASSERT_TRUE(m->IsAdReady(c.type));
    EXPECT_TRUE(m->IsDurationInterstitialPass()); // nothing shown yet
    m->ShowAd(c.type, "x");
    FrameLoop::Run(2);
    ASSERT_TRUE(Sdk().ShownAd());
    EXPECT_EQ(m->IsDurationInterstitialPass(), !c.recordsAtShow);
    // Runs for the full show time, after which the local SDK has closed the ad.
    FrameLoop::RunSeconds(static_cast<float>(LocalAdsSettings::DefaultShowSeconds));
    EXPECT_FALSE(Sdk().ShownAd());
    EXPECT_FALSE(m->IsDurationInterstitialPass()); // every close records
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdManagerRecord,
                         ::testing::Values(RecordCase{AdType::Interstitial, false}, RecordCase{AdType::InterstitialOpen, true},
                                           RecordCase{AdType::Rewarded, true}, RecordCase{AdType::AppOpen, true}));

// Reload after close ----------------------------------------------------------------

struct ReloadCase {
    AdType type;
    const char* format;
    // Counts the first load as well, so 2 means the close triggered a reload and 1 means it did
    // not.
    int requestsAfterClose;
};

class ServicesAdManagerReload : public ServicesAdManager, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ServicesAdManagerReload, ClosingReloadsTheRepeatableFormats) {
    const ReloadCase c = GetParam();
    AdManager* m = StartLoaded(c.type);
    std::vector<AdType> closed;
    m->OnAdClosed.Add([&](AdType t) { closed.push_back(t); });
    ASSERT_EQ(Requests(c.format), 1);
    m->ShowAd(c.type, "x");
    // The extra second gives a reload time to finish, so readiness can be checked too.
    FrameLoop::RunSeconds(static_cast<float>(LocalAdsSettings::DefaultShowSeconds) + 1.0f);
    EXPECT_EQ(closed, std::vector<AdType>{c.type});
    EXPECT_EQ(Requests(c.format), c.requestsAfterClose);
    EXPECT_EQ(m->IsAdReady(c.type), c.requestsAfterClose == 2);
}

// The opening interstitial is recorded under the "Interstitial" format and is the one row that
// does not load again.
INSTANTIATE_TEST_SUITE_P(Table, ServicesAdManagerReload,
                         ::testing::Values(ReloadCase{AdType::Interstitial, "Interstitial", 2},
                                           ReloadCase{AdType::Rewarded, "Rewarded", 2},
                                           ReloadCase{AdType::AppOpen, "AppOpen", 2},
                                           ReloadCase{AdType::InterstitialOpen, "Interstitial", 1}));

// Back-off and network --------------------------------------------------------------

TEST_F(ServicesAdManager, RepeatedFailuresBackOffThenIdleUntilTheNetworkReturns) {
    // Three failures use up the script; the fourth request, after the network returns, is then
    // filled.
    Script("fail,fail,fail");
    AdManager* m = StartAds({Unit(AdType::Interstitial, "inter")});
    services::AdUnit* unit = m->FindUnit("inter");

    // Covers all three waits: 4 to 5 s, 8 to 9 s and 16 to 17 s come to at most 31 s. The third
    // wait ends without a request because the unit's penalty has reached 3, hence three delays but
    // still three requests.
    FrameLoop::RunSeconds(40.0f);
    EXPECT_EQ(Requests("Interstitial"), 3);
    const std::vector<float> delays = RetryDelays();
    ASSERT_EQ(delays.size(), 3u);
    // The base wait doubles with each failure, and up to one second is added on top.
    const float low[] = {4.0f, 8.0f, 16.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(delays[i], low[i]) << i;
        EXPECT_LE(delays[i], low[i] + 1.0f) << i;
    }
    EXPECT_EQ(unit->GetPenaltyScore(), 3);
    EXPECT_FALSE(m->IsAdReady(AdType::Interstitial));
    FrameLoop::RunSeconds(30.0f);
    EXPECT_EQ(Requests("Interstitial"), 3); // penalised: idle while online

    Offline();
    // Longer than one 5 s network check, so the loss is noticed before the connection comes back.
    // Otherwise there would be no return to react to.
    FrameLoop::RunSeconds(6.0f);
    EXPECT_EQ(Requests("Interstitial"), 3);
    Online();
    FrameLoop::RunSeconds(7.0f); // one 5 s check and the 2 s confirmation
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdManager] Internet confirmed stable. Reloading ads..."));
    // The penalty and the retry count are both cleared, so the next wait is short again and the
    // unit may send a request.
    EXPECT_EQ(unit->GetPenaltyScore(), 0);
    EXPECT_EQ(m->RetryController().GetRetryCount(AdType::Interstitial, "inter"), 0);
    FrameLoop::RunSeconds(4.0f); // the retry's 2 to 3 s and the load
    EXPECT_EQ(Requests("Interstitial"), 4);
    EXPECT_TRUE(m->IsAdReady(AdType::Interstitial));
}

TEST_F(ServicesAdManager, DeviceStartingOfflineSchedulesOneRetryPerUnloadedUnitOnceConnected) {
    // Offline the consent refresh fails; consent from an earlier run still lets the SDK start.
    LocalAdsSettings::consentEarlier = true;
    Offline();
    AdManager* m = StartAds({Unit(AdType::Interstitial, "inter"), Unit(AdType::InterstitialOpen, "open"),
                             Unit(AdType::Rewarded, "reward"), Unit(AdType::AppOpen, "app"), Unit(AdType::Banner, "banner")});
    FrameLoop::RunSeconds(30.0f);
    EXPECT_FALSE(m->IsAdReady(AdType::Interstitial));
    // While the device is offline no retries are scheduled, however long it waits.
    EXPECT_EQ(log.Count(LogLevel::Info, "[AdManager] Scheduling retry for Ad: "), 0);

    Online();
    FrameLoop::RunSeconds(7.0f);
    // Four for five units: the banner has its penalty reset like the others but gets no retry
    // here.
    EXPECT_EQ(log.Count(LogLevel::Info, "[AdManager] Scheduling retry for Ad: "), 4);
    for (const char* name : {"inter", "open", "reward", "app", "banner"}) {
        EXPECT_EQ(log.Count(LogLevel::Info, std::string("[AdManager] Resetting penalty and retry for Ad: ") + name), 1);
        EXPECT_EQ(m->FindUnit(name)->GetPenaltyScore(), 0) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "[AdManager] Scheduling retry for Ad: banner"), 0);
    // Leaves room for the 2 to 3 s retry wait and the load itself.
    FrameLoop::RunSeconds(5.0f);
    for (AdType t : {AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded, AdType::AppOpen})
        EXPECT_TRUE(m->IsAdReady(t)) << engine::EnumName(t);
}

// Foreground, review, nothing loaded, event names ------------------------------------

TEST_F(ServicesAdManager, ReturnToForegroundShowsAppOpenOnlyAfterTheCooldown) {
    GameConfig::AdDuration = 30;
    AdManager* m = StartAds({Unit(AdType::AppOpen, "app")});
    FrameLoop::RunSeconds(1.0f);
    ASSERT_TRUE(m->IsAdReady(AdType::AppOpen));

    // Starts the cooldown as if an ad had just been shown, without putting one on screen.
    m->UpdateTimeShow();
    FrameLoop::RunSeconds(10.0f);
    // Ten seconds into a 30 s cooldown, so the return must not show an ad. The app is then sent to
    // the background, ready for the next return.
    Sdk().NotifyAppState(AppState::Foreground);
    Sdk().NotifyAppState(AppState::Background);
    FrameLoop::Run(2);
    EXPECT_FALSE(Sdk().ShownAd());

    // Brings the total to just over 31 s, past the limit. Going to the background still shows
    // nothing, which proves that the return is the trigger and not the end of the cooldown.
    FrameLoop::RunSeconds(21.0f);
    Sdk().NotifyAppState(AppState::Background);
    FrameLoop::Run(2);
    EXPECT_FALSE(Sdk().ShownAd());
    Sdk().NotifyAppState(AppState::Foreground);
    FrameLoop::Run(2);
    ASSERT_TRUE(Sdk().ShownAd());
    EXPECT_EQ(Sdk().ShownAd()->format, "AppOpen");
    EXPECT_TRUE(Has(SentEventNames(), "ad_appopen__show"));
}

TEST_F(ServicesAdManager, NoAppStateHandlerOutlivesTheManager) {
    StartAds({Unit(AdType::AppOpen, "app")});
    ASSERT_EQ(Sdk().AppStateChanged.size(), 1u);
    // Destruction completes in the frame loop, so one frame runs before the count. A handler left
    // behind would be called on a destroyed manager at the next app state change.
    engine::Object::Destroy(AdManager::Instance()->gameObject());
    FrameLoop::Run(1);
    EXPECT_EQ(Sdk().AppStateChanged.size(), 0u);
}

class ServicesAdManagerReview : public ServicesAdManager, public ::testing::WithParamInterface<int> {};

TEST_P(ServicesAdManagerReview, InReviewLoadsAndShowsNothing) {
    // The parameter is the scene index, so both start-up paths are covered: 0 for loading and 1
    // for the game.
    world.SetActiveScene(world.CreateScene("Scene", GetParam()));
    // Set before the start, because loading at start-up has to see it already.
    GameConfig::InReview = true;
    AdManager* m = StartAds({Unit(AdType::InterstitialOpen, "open"), Unit(AdType::Interstitial, "inter"),
                             Unit(AdType::Rewarded, "reward"), Unit(AdType::AppOpen, "app")});
    m->LoadAdManual();
    FrameLoop::RunSeconds(2.0f);
    EXPECT_TRUE(RequestedIds().empty());
    // The flag holds back ads, not the SDK, which still comes up.
    EXPECT_TRUE(m->isAdServiceInitialized());

    // A new capture leaves out the start-up messages. It must stay empty, so the show calls return
    // without even the warning for a missing ad.
    engine::LogCapture quiet;
    for (AdType t : {AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded, AdType::AppOpen}) m->ShowAd(t, "x");
    Sdk().NotifyAppState(AppState::Foreground);
    EXPECT_TRUE(quiet.Records().empty());
    FrameLoop::Run(2);
    EXPECT_FALSE(Sdk().ShownAd());
}

INSTANTIATE_TEST_SUITE_P(LoadingAndGameScene, ServicesAdManagerReview, ::testing::Values(0, 1));

TEST_F(ServicesAdManager, ShowWithNothingLoadedLogsTheWarningOnly) {
    // A unit with an empty id has nothing to request, so it never becomes ready.
    AdManager* m = StartAds({Config(AdType::Interstitial, "noid", "")});
    FrameLoop::RunSeconds(1.0f);
    engine::LogCapture only;
    m->ShowAd(AdType::Interstitial, "dock");
    ASSERT_EQ(only.Records().size(), 1u);
    EXPECT_EQ(only.Records()[0].level, LogLevel::Warning);
    EXPECT_EQ(only.Records()[0].message, "[AdManager] No loaded ad for type Interstitial");
    // A failed show must not start the cooldown, or it would block the next real ad.
    EXPECT_TRUE(m->IsDurationInterstitialPass()); // nothing recorded
    EXPECT_EQ(services::FirebaseManager::Instance()->QueuedEventCount(), 0u);
}

// The event name is "ad_", the type in lower case, the position and "_show", joined by
// underscores. An empty position leaves two underscores in a row, as in "ad_appopen__show".
struct EventCase {
    AdType type;
    const char* position;
    const char* event;
};

class ServicesAdManagerEvent : public ServicesAdManager, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ServicesAdManagerEvent, ShowEventNamesFormatAndPosition) {
    const EventCase c = GetParam();
    AdManager* m = StartLoaded(c.type);
    m->ShowAd(c.type, c.position);
    const std::vector<std::string> names = SentEventNames();
    // Counted rather than searched for, so an event sent twice fails as well.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(c.event)), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdManagerEvent,
                         ::testing::Values(EventCase{AdType::Interstitial, "dock", "ad_interstitial_dock_show"},
                                           EventCase{AdType::InterstitialOpen, "", "ad_interstitialopen__show"},
                                           EventCase{AdType::Rewarded, "shop", "ad_rewarded_shop_show"},
                                           EventCase{AdType::AppOpen, "", "ad_appopen__show"}));

TEST_F(ServicesAdManager, ShowRewardReplacesTheEarlierCallback) {
    AdManager* m = StartAds({Unit(AdType::Rewarded, "reward")});
    m->LoadAdSequentially(AdType::Rewarded);
    FrameLoop::RunSeconds(1.0f);
    int first = 0, second = 0;
    // Set directly on the manager to stand for a callback left from an earlier show; it must not
    // run once ShowReward brings its own.
    m->OnUserEarnedReward = [&] { ++first; };
    m->ShowReward([&] { ++second; }, "shop");
    // Runs past the end of the ad, so a reward given at any point of the show is counted, and a
    // second one would be noticed.
    FrameLoop::RunSeconds(static_cast<float>(LocalAdsSettings::DefaultShowSeconds) + 0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
