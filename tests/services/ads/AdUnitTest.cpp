/*
 * These tests drive single AdUnit objects against the local ads SDK and check what comes out of
 * them: reports to the listener, log lines, SDK records and analytics events. The usual path is to
 * build a unit from a config, call LoadAd, run the frame loop past the load latency, call ShowAd
 * and run on until the ad opens or closes. Nothing happens between frame loop runs, so the seconds
 * run in each test decide which state it sees. Scripted answers and a switchable network supply
 * the failures, and live ad counts show whether replaced or abandoned ads are released.
 */
#include <algorithm>
#include <map>

#include "engine/platform/RunnerSettings.h"
#include "engine/time/Time.h"
#include "services/ads/GlobalAdRetryController.h"
#include "services/sdk/Dispatcher.h"
#include "tests/services/ads/AdsFixture.h"

using namespace adstest;
using engine::FrameLoop;
using engine::LogLevel;
using services::AdUnit;
using services::sdk::AdPosition;
using services::sdk::LocalAdsSettings;

namespace {

/// Readable test names for the tables: the format and the row.
template <class Case>
std::string Named(const ::testing::TestParamInfo<Case>& info) {
    // The row index keeps names unique when a format appears twice; the third row of a table might
    // be "Rewarded2".
    return std::string(engine::EnumName(info.param.type)) + std::to_string(info.index);
}

class ServicesAdUnit : public AdsFixture {
protected:
    /// Lets the analytics client become ready and send what was queued.
    std::vector<servicestest::json> SentEvents() {
        // This second also counts towards the show time of an ad on screen, so callers have to
        // include it in their timing.
        FrameLoop::RunSeconds(1.0f);
        return Events();
    }
    static int Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(ServicesAdUnit, InterstitialLoadsShowsAndClosesByItself) {
    auto unit = Make(Config(AdType::Interstitial, "inter"));
    unit->LoadAd();
    // Only the last four characters of the id may appear, so "local/unit" is logged as "****unit".
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading ad inter with ID: ****unit"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "local/unit")) << "the unit id stays out of the log";
    EXPECT_FALSE(unit->IsLoaded());
    AfterLoad();
    ASSERT_TRUE(unit->IsLoaded());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded Interstitial"}));

    unit->ShowAd();
    FrameLoop::Run(2);
    EXPECT_EQ(listener.calls.back(), "shown Interstitial");
    ASSERT_TRUE(Sdk().ShownAd());
    EXPECT_EQ(Sdk().ShownAd()->format, "Interstitial");
    EXPECT_FALSE(unit->IsLoaded()); // a shown ad cannot be shown again

    // The two frames above already used a little of the show time, so running the full default
    // length takes the ad past its end without a call to close it.
    FrameLoop::RunSeconds(static_cast<float>(LocalAdsSettings::DefaultShowSeconds));
    EXPECT_EQ(listener.calls.back(), "closed Interstitial");
    EXPECT_FALSE(Sdk().ShownAd());
    EXPECT_EQ(AdRecords("show").size(), 1u);
    EXPECT_EQ(AdRecords("close").size(), 1u);
}

struct FormatEvent {
    AdType type;
    const char* event;
    // AppOpen alone reports at opening in the table; a false here means the event must still be
    // absent while the ad is on screen.
    bool onOpen; ///< sent when it opens rather than when it closes
};

class ServicesAdUnitFormats : public ServicesAdUnit, public ::testing::WithParamInterface<FormatEvent> {};

TEST_P(ServicesAdUnitFormats, ShowEventCarriesTheUnitNameAtOpenOrClose) {
    const FormatEvent c = GetParam();
    auto unit = Make(Config(c.type, "placement"));
    unit->LoadAd();
    AfterLoad();
    ASSERT_TRUE(unit->IsLoaded());
    unit->ShowAd();
    FrameLoop::Run(2);
    // Each call runs the loop for another second through SentEvents and then counts all events
    // sent so far, so an event seen in the first call is counted again in the second.
    auto countSent = [&] {
        int n = 0;
        for (const auto& e : SentEvents())
            if (e["event"] == c.event && e["parameters"]["name"] == "placement") ++n;
        return n;
    };
    EXPECT_EQ(countSent(), c.onOpen ? 1 : 0); // on screen for 1 s of its 2
    // With the second spent in the first count this makes 2.5 s, past the 2 s show time, so the ad
    // has closed before the next count. An AppOpen event must still be there once, not sent again
    // at closing.
    FrameLoop::RunSeconds(1.5f);
    EXPECT_EQ(countSent(), 1);
    EXPECT_EQ(Count(listener.calls, std::string("closed ") + engine::EnumName(c.type)), 1);
    // Only a rewarded ad that ran its full time earns the reward, and it does so once.
    EXPECT_EQ(Count(listener.calls, "reward"), c.type == AdType::Rewarded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdUnitFormats,
                         ::testing::Values(FormatEvent{AdType::Interstitial, "ad_inter_show", false},
                                           FormatEvent{AdType::InterstitialOpen, "ad_inter_open_show", false},
                                           FormatEvent{AdType::Rewarded, "ad_reward_show", false},
                                           FormatEvent{AdType::AppOpen, "ad_open_show", true}),
                         Named<FormatEvent>);

TEST_F(ServicesAdUnit, RewardedClosedEarlyEarnsNothing) {
    auto unit = Make(Config(AdType::Rewarded));
    unit->LoadAd();
    AfterLoad();
    unit->ShowAd();
    FrameLoop::Run(2);
    // Closes the ad after two frames, long before its show time is over. The 3 s run afterwards
    // would bring out a late reward or a second close report.
    ASSERT_TRUE(Sdk().CloseShownAd());
    FrameLoop::RunSeconds(3.0f);
    EXPECT_EQ(Count(listener.calls, "reward"), 0);
    EXPECT_EQ(Count(listener.calls, "closed Rewarded"), 1);
}

TEST_F(ServicesAdUnit, ScriptedFailureIsReportedWithTheSdkError) {
    // The script holds one answer per load, in order: the first load fails with code 3 and the
    // message "No fill", the second one fills.
    Script("fail:3:No fill,fill");
    auto unit = Make(Config(AdType::Rewarded));
    unit->LoadAd();
    AfterLoad();
    EXPECT_FALSE(unit->IsLoaded());
    // The exact list at the end proves this call made no report, since any "shown" entry would
    // break the comparison.
    unit->ShowAd(); // silently nothing
    unit->LoadAd();
    AfterLoad();
    EXPECT_TRUE(unit->IsLoaded());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed Rewarded 3 No fill", "loaded Rewarded"}));
}

TEST_F(ServicesAdUnit, MissingUnitIdLogsAndAsksNothing) {
    // An empty id stops the load before the SDK is asked, so neither a success nor a failure
    // reaches the listener and nobody would schedule a retry from it.
    auto unit = Make(Config(AdType::Interstitial, "noid", ""));
    unit->LoadAd();
    AfterLoad();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No valid ad unit ID provided for noid"));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(AdRecords("request").empty());
}

TEST_F(ServicesAdUnit, UnitIdSettingReplacesTheAssetsId) {
    // Registration has to come before Apply, which is expected to accept the key. The last part of
    // the key is the ad name, so this setting replaces the id of the unit called "inter" below.
    services::RegisterAdSettings();
    ASSERT_TRUE(engine::RunnerSettings::Apply("ads.unitId.inter", "account/inter-1"));
    auto unit = Make(Config(AdType::Interstitial, "inter", "local/asset"));
    unit->LoadAd();
    // Read without running the loop first, as the request is recorded when LoadAd is called and
    // not when the answer arrives.
    const auto requests = AdRecords("request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["adUnitId"], "account/inter-1");
    // The replacement applies to the request alone; the unit's own config keeps the id it was
    // built with.
    EXPECT_EQ(unit->config.adUnitId, "local/asset");
}

TEST_F(ServicesAdUnit, EveryRequestIsChildDirectedAndNonPersonalised) {
    std::vector<std::unique_ptr<AdUnit>> units;
    for (AdType t : {AdType::Banner, AdType::MREC, AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded,
                     AdType::AppOpen, AdType::Native})
        units.push_back(Make(Config(t, engine::EnumName(t))));
    for (auto& u : units) u->LoadAd();
    AfterLoad();
    for (auto& u : units) EXPECT_TRUE(u->IsLoaded()) << u->GetAdName();
    const auto requests = AdRecords("request");
    // One request per unit, so the flags below are checked for all seven formats and no format
    // slips through by sending nothing.
    ASSERT_EQ(requests.size(), units.size());
    for (const auto& r : requests) {
        EXPECT_EQ(r["childDirected"], true) << r;
        EXPECT_EQ(r["nonPersonalized"], true) << r;
    }
}

/// Stands in for the manager's back-off: on each failure the counts go up
/// and the unit is asked again after the controller's delay.
class BackoffListener : public RecordingListener {
public:
    void TriggerAdLoaded(AdType t) override {
        RecordingListener::TriggerAdLoaded(t);
        retry.ResetRetry(t, unit->GetAdName());
    }
    void TriggerAdFailedToLoad(AdType t, const services::sdk::AdError& e) override {
        RecordingListener::TriggerAdFailedToLoad(t, e);
        // The count must go up before the delay is read. The first Interstitial failure then waits
        // 4 to 5 s; read the other way round, it would wait only 2 to 3 s.
        retry.IncreaseRetry(t, unit->GetAdName());
        const float delay = retry.GetRetryDelay(t, unit->GetAdName());
        delays.push_back(delay);
        // The posted call uses this listener and its unit through plain pointers, so both have to
        // be alive when the delay runs out.
        services::sdk::Dispatcher::Current().Post(delay, [this] { unit->LoadAd(); });
    }
    services::GlobalAdRetryController retry;
    // Not owned. The unit needs the listener to be created, so the test fills this in afterwards,
    // but before the first load, because both load reports use it.
    AdUnit* unit = nullptr;
    std::vector<float> delays;
};

struct BackoffCase {
    AdType type;
    // Inclusive bounds in seconds, one pair per failure; the number of pairs must match the
    // failures in the script.
    std::vector<std::pair<float, float>> ranges; ///< after the 1st, 2nd, 3rd failure
};

class ServicesAdUnitBackoff : public ServicesAdUnit, public ::testing::WithParamInterface<BackoffCase> {};

TEST_P(ServicesAdUnitBackoff, RepeatedFailuresWaitLongerThenRecover) {
    const BackoffCase c = GetParam();
    Script("fail,fail,fail,fill");
    BackoffListener backoff;
    // The listener is declared before the unit, so it is destroyed after it and the unit's pointer
    // to it stays valid throughout.
    auto unit = AdUnit::Create(Config(c.type, "u"), &backoff);
    backoff.unit = unit.get();
    unit->LoadAd();
    const double start = engine::Time::unscaledTimeAsDouble();
    double loadedAt = -1;
    while (engine::Time::unscaledTimeAsDouble() - start < 40 && !unit->IsLoaded()) FrameLoop::Run(1);
    // The loop above ran one frame at a time, so this is exact to about a frame. Its 40 s limit
    // leaves room for the longest waits, 5 + 9 + 17 = 31 s, and four load latencies.
    loadedAt = engine::Time::unscaledTimeAsDouble() - start;
    ASSERT_TRUE(unit->IsLoaded());
    ASSERT_EQ(backoff.delays.size(), c.ranges.size());
    double waited = 0;
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
        EXPECT_GE(backoff.delays[i], c.ranges[i].first) << i;
        EXPECT_LE(backoff.delays[i], c.ranges[i].second) << i;
        waited += backoff.delays[i];
    }
    // Proves that the waits really passed between the loads and were not just computed.
    EXPECT_GE(loadedAt, waited);
    // The fill resets the count, so a later failure would start again from the shortest wait.
    EXPECT_EQ(backoff.retry.GetRetryCount(c.type, "u"), 0);
}

// Managed formats double from 4 s because the first delay is read with the count already at 1.
// InterstitialOpen keeps no count, so its wait stays at 1 s after each failure.
INSTANTIATE_TEST_SUITE_P(Table, ServicesAdUnitBackoff,
                         ::testing::Values(BackoffCase{AdType::Interstitial, {{4, 5}, {8, 9}, {16, 17}}},
                                           BackoffCase{AdType::Rewarded, {{4, 5}, {8, 9}, {16, 17}}},
                                           BackoffCase{AdType::AppOpen, {{4, 4.5f}, {8, 8.5f}, {16, 16.5f}}},
                                           BackoffCase{AdType::InterstitialOpen, {{1, 1}, {1, 1}, {1, 1}}}),
                         Named<BackoffCase>);

TEST_F(ServicesAdUnit, OfflineLoadsFailUntilTheNetworkReturns) {
    auto unit = Make(Config(AdType::AppOpen));
    Offline();
    unit->LoadAd();
    AfterLoad();
    EXPECT_FALSE(unit->IsLoaded());
    Online();
    unit->LoadAd();
    AfterLoad();
    EXPECT_TRUE(unit->IsLoaded());
    // Being offline is an ordinary load failure with code 2. The unit doesn't try again by itself;
    // the second load has to be asked for.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed AppOpen 2 Network error", "loaded AppOpen"}));
}

TEST_F(ServicesAdUnit, ReplacedFullScreenAdIsReleased) {
    auto unit = Make(Config(AdType::Interstitial));
    for (int round = 0; round < 3; ++round) {
        unit->LoadAd();
        AfterLoad();
        ASSERT_TRUE(unit->IsLoaded());
        // One live ad in each round means the ad shown in the round before was released and not
        // kept next to the new one.
        EXPECT_EQ(Sdk().LiveAdCount("Interstitial"), 1) << round;
        unit->ShowAd();
        FrameLoop::RunSeconds(2.5f);
    }
    unit.reset();
    EXPECT_EQ(Sdk().LiveAdCount(), 0);
}

TEST_F(ServicesAdUnit, AdReplacedWhileOnScreenStillClosesThenIsReleased) {
    auto unit = Make(Config(AdType::Interstitial));
    unit->LoadAd();
    AfterLoad();
    unit->ShowAd();
    FrameLoop::Run(2);
    unit->LoadAd(); // the shown ad no longer counts as loaded
    AfterLoad();
    EXPECT_TRUE(unit->IsLoaded());
    // The 0.6 s of AfterLoad is shorter than the 2 s show time, so the first ad is still on screen
    // while the second is ready. Both must be alive, or the shown one could never report its
    // closing.
    EXPECT_EQ(Sdk().LiveAdCount("Interstitial"), 2);
    ASSERT_TRUE(Sdk().ShownAd());
    FrameLoop::RunSeconds(2.0f);
    EXPECT_EQ(Count(listener.calls, "closed Interstitial"), 1);
    // Closing releases the first ad only; the second stays loaded and can still be shown.
    EXPECT_EQ(Sdk().LiveAdCount("Interstitial"), 1);
    EXPECT_TRUE(unit->IsLoaded());
}

TEST_F(ServicesAdUnit, AnswerAfterTheUnitIsGoneIsReleased) {
    auto unit = Make(Config(AdType::Rewarded));
    unit->LoadAd();
    // Destroys the unit while its load is pending. The ad that arrives later has no owner, so it
    // must be released, and the listener must hear nothing of it.
    unit.reset();
    AfterLoad();
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(Sdk().LiveAdCount(), 0);
}

TEST_F(ServicesAdUnit, BannerAnchorsWhereConfiguredAndMrecAlwaysAtTenTen) {
    auto top = Config(AdType::Banner, "top");
    top.position = AdPosition::Top;
    auto mrec = Config(AdType::MREC, "mrec");
    // These coordinates are meant to have no effect: the MREC view below still sits at 10, 10.
    mrec.mrecCoordinates = {300, 400};
    // The second banner keeps the position a new config starts with, which the check below shows
    // to be Bottom.
    auto bannerTop = Make(top), bannerDefault = Make(Config(AdType::Banner, "bottom")), box = Make(mrec);
    for (auto* u : {bannerTop.get(), bannerDefault.get(), box.get()}) u->LoadAd();
    EXPECT_EQ(log.Count(LogLevel::Info, ">>>>>>>>>>>>>>>>>LoadBannerOrMREC<<<<<<<<<<<<<<"), 3);
    EXPECT_TRUE(bannerTop->IsLoaded()); // the view exists while the load is pending
    AfterLoad();
    const auto banners = Sdk().Banners();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0].position, AdPosition::Top);
    EXPECT_TRUE(banners[0].size.adaptive);
    EXPECT_EQ(banners[1].position, AdPosition::Bottom);
    // A view placed by coordinates has no anchor, so its optional position is empty.
    EXPECT_FALSE(banners[2].position);
    EXPECT_EQ(banners[2].x, 10);
    EXPECT_EQ(banners[2].y, 10);
    EXPECT_EQ(banners[2].size, services::sdk::AdSize::MediumRectangle());
    for (const auto& b : banners) EXPECT_TRUE(b.visible);
}

TEST_F(ServicesAdUnit, LoadingALoadedBannerShowsItWithoutANewRequest) {
    auto unit = Make(Config(AdType::Banner, "bb"));
    unit->LoadAd();
    AfterLoad();
    // The view already exists, so this call shows it and reports "shown Banner" instead of sending
    // a second request.
    unit->LoadAd();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "bb loaded............"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Show bb with ID: ****unit"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "local/unit")) << "the unit id stays out of the log";
    EXPECT_EQ(AdRecords("request").size(), 1u);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded Banner", "shown Banner"}));
}

TEST_F(ServicesAdUnit, FailedBannerKeepsItsViewAndCountsAsLoaded) {
    Script("fail:2:Network error");
    auto unit = Make(Config(AdType::Banner));
    unit->LoadAd();
    AfterLoad();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed Banner 2 Network error"}));
    // For banners IsLoaded tells that a view exists, not that an ad filled it. The view is created
    // before the answer arrives, and a failure leaves it in place.
    EXPECT_TRUE(unit->IsLoaded());
    EXPECT_EQ(Sdk().LiveAdCount("Banner"), 1);
}

TEST_F(ServicesAdUnit, HideDestroysOnlyTheViewOfItsOwnFormat) {
    auto banner = Make(Config(AdType::Banner, "b"));
    auto mrec = Make(Config(AdType::MREC, "m"));
    banner->LoadAd();
    mrec->LoadAd();
    AfterLoad();
    banner->HideMREC();
    mrec->HideBanner();
    // MREC views are counted under "Banner" too, so 2 means that neither of the calls for the
    // wrong format removed anything.
    EXPECT_EQ(Sdk().LiveAdCount("Banner"), 2);
    banner->HideBanner();
    EXPECT_FALSE(banner->IsLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Banner b hidden"));
    mrec->HideMREC();
    EXPECT_FALSE(mrec->IsLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MREC m hidden"));
    EXPECT_EQ(Sdk().LiveAdCount(), 0);
    EXPECT_TRUE(Sdk().Banners().empty());
    mrec->HideMREC(); // nothing left to hide: no second line
    EXPECT_EQ(log.Count(LogLevel::Info, "MREC m hidden"), 1);
}

TEST_F(ServicesAdUnit, BannerReloadReleasesTheOldView) {
    auto unit = Make(Config(AdType::Banner));
    unit->LoadAd();
    AfterLoad();
    // Hiding destroys the view, so the next LoadAd builds a new one and doesn't just show the old.
    // A count of 2 at the end would mean the first view leaked.
    unit->HideBanner();
    unit->LoadAd();
    AfterLoad();
    EXPECT_EQ(Sdk().LiveAdCount("Banner"), 1);
}

TEST_F(ServicesAdUnit, NativeLoadsAndShowsWithoutDrawing) {
    auto unit = Make(Config(AdType::Native));
    EXPECT_EQ(unit->GetNativeAd(), nullptr);
    unit->LoadAd();
    AfterLoad();
    ASSERT_NE(unit->GetNativeAd(), nullptr);
    unit->ShowAd();
    // No frames run between ShowAd and this check, so a native ad reports "shown" within the call
    // itself.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded Native", "shown Native"}));
    unit.reset();
    EXPECT_EQ(Sdk().LiveAdCount(), 0);
}

TEST_F(ServicesAdUnit, ClicksReachTheManager) {
    auto unit = Make(Config(AdType::AppOpen));
    unit->LoadAd();
    AfterLoad();
    unit->ShowAd();
    FrameLoop::Run(2);
    ASSERT_TRUE(Sdk().ClickShownAd());
    EXPECT_EQ(Count(listener.calls, "clicked AppOpen"), 1);
}

/// Attribution fake: what FirebaseManager reports for each paid event.
class RecordingAttribution final : public services::sdk::IAttributionClient {
public:
    void LogAdRevenue(const services::sdk::AdRevenue& r, const std::map<std::string, std::string>& extra) override {
        reports.push_back({r, extra});
    }
    std::vector<std::pair<services::sdk::AdRevenue, std::map<std::string, std::string>>> reports;
};

struct PaidCase {
    AdType type;
    std::int64_t micros;
    double revenue;
};

class ServicesAdUnitPaid : public ServicesAdUnit, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(ServicesAdUnitPaid, PaidValueReachesAnalyticsInWholeUnits) {
    const PaidCase c = GetParam();
    auto attribution = std::make_shared<RecordingAttribution>();
    // The cast makes the argument a pointer to the interface, so the fake goes in as the
    // attribution client. The test keeps its own pointer to read the reports afterwards.
    services::sdk::ServiceClients::Current().Install(std::shared_ptr<services::sdk::IAttributionClient>(attribution));
    // Set before the load so that the ad pays this amount. The fixture resets the local SDK
    // settings after each test, which keeps the value out of the others.
    LocalAdsSettings::paidMicros = c.micros;
    auto unit = Make(Config(c.type));
    unit->LoadAd();
    AfterLoad();
    unit->ShowAd();
    FrameLoop::Run(3);
    // Exactly one report per shown ad, including the MREC row that pays 0: a zero value is still
    // passed on.
    ASSERT_EQ(attribution->reports.size(), 1u);
    const auto& [revenue, extra] = attribution->reports[0];
    EXPECT_DOUBLE_EQ(revenue.revenue, c.revenue);
    EXPECT_EQ(revenue.currencyCode, "USD");
    EXPECT_EQ(revenue.monetizationNetwork, "LocalAds");
    EXPECT_EQ(extra.at("ad_unit_name"), "local-ads-source");
    EXPECT_FALSE(extra.at("ad_format").empty());
    ASSERT_EQ(AdRecords("paid").size(), 1u);
    EXPECT_EQ(AdRecords("paid")[0]["valueMicros"], c.micros);
}

// Micros are millionths of a currency unit: 2500 / 1,000,000 = 0.0025. The 999,999 row guards
// against rounding up to 1, and the 40 row against losing very small amounts.
INSTANTIATE_TEST_SUITE_P(Table, ServicesAdUnitPaid,
                         ::testing::Values(PaidCase{AdType::Interstitial, 2500, 0.0025},
                                           PaidCase{AdType::Rewarded, 1'500'000, 1.5},
                                           PaidCase{AdType::AppOpen, 999'999, 0.999999},
                                           PaidCase{AdType::Banner, 40, 0.00004},
                                           PaidCase{AdType::MREC, 0, 0.0}),
                         Named<PaidCase>);

TEST_F(ServicesAdUnit, MaxRetryIsCopiedFromTheGameConfig) {
    services::GameConfig::MaxRetryLoadAd = 7;
    EXPECT_EQ(Make(Config(AdType::Banner))->MAX_RETRY, 7);
}

TEST_F(ServicesAdUnit, PenaltyCountsUpAndResets) {
    auto unit = Make(Config(AdType::Interstitial));
    for (int i = 0; i < 3; ++i) {
        // Scores 0, 1 and 2 are not yet penalised; the third increase reaches MaxPenalty, and from
        // there on the unit is.
        EXPECT_FALSE(unit->IsPenalized());
        unit->IncreasePenalty();
    }
    EXPECT_TRUE(unit->IsPenalized());
    EXPECT_EQ(unit->GetPenaltyScore(), AdUnit::MaxPenalty);
    unit->ResetPenalty();
    EXPECT_EQ(unit->GetPenaltyScore(), 0);
}

} // namespace
