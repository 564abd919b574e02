/*
 * These tests check that AdManager sends no ad load to the SDK until the SDK's initialisation has
 * succeeded, whatever the network, the consent form and the callers do meanwhile. GateSdk wraps
 * the local SDK, holds back the initialisation answer and counts loads on either side of it. Each
 * table row sets up consent and a scene, starts the manager and then plays a list of text events,
 * with the gate checked after each one. The final checks compare the row's expectations with the
 * log, the counters and the request records.
 */
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "services/ads/AdManager.h"
#include "tests/services/ads/AdsFixture.h"

using namespace adstest;
using engine::FrameLoop;
using engine::LogLevel;
using services::AdManager;
using services::sdk::LocalAdsSettings;
namespace sdk = services::sdk;

namespace {

/// The local SDK behind a gate that counts every load call and whether the
/// SDK's initialisation had completed when it came. Initialisation answers
/// only when the test says so.
class GateSdk final : public sdk::IAdsSdk {
public:
    // Only stores the callback and doesn't pass the call on to the inner SDK, so the manager stays
    // in its starting state until Complete is called.
    void Initialize(std::function<void(std::optional<sdk::InitializationStatus>)> done) override {
        ++initializeCalls;
        pending = std::move(done);
    }
    void SetiOSAppPauseOnBackground(bool pause) override { inner->SetiOSAppPauseOnBackground(pause); }
    void SetRaiseAdEventsOnMainThread(bool value) override { inner->SetRaiseAdEventsOnMainThread(value); }
    std::shared_ptr<sdk::IBannerView> CreateBannerView(const std::string& id, sdk::AdSize size,
                                                       sdk::AdPosition position) override {
        // Creating the view already counts as a load. The view returned belongs to the inner SDK,
        // so later calls on it don't pass through this gate.
        Count();
        return inner->CreateBannerView(id, size, position);
    }
    std::shared_ptr<sdk::IBannerView> CreateBannerView(const std::string& id, sdk::AdSize size, int x, int y) override {
        Count();
        return inner->CreateBannerView(id, size, x, y);
    }
    void LoadInterstitial(const std::string& id, const sdk::AdRequest& r,
                          sdk::AdLoadCallback<sdk::IInterstitialAd> done) override {
        Count();
        inner->LoadInterstitial(id, r, std::move(done));
    }
    void LoadRewarded(const std::string& id, const sdk::AdRequest& r, sdk::AdLoadCallback<sdk::IRewardedAd> done) override {
        Count();
        inner->LoadRewarded(id, r, std::move(done));
    }
    void LoadAppOpen(const std::string& id, const sdk::AdRequest& r, sdk::AdLoadCallback<sdk::IAppOpenAd> done) override {
        Count();
        inner->LoadAppOpen(id, r, std::move(done));
    }
    std::shared_ptr<sdk::INativeAdLoader> CreateNativeAdLoader(const std::string& id) override {
        Count();
        return inner->CreateNativeAdLoader(id);
    }

    /// False when no initialisation is waiting for its answer.
    bool Complete(bool ok) {
        if (!pending) return false;
        // Moved out and cleared before it is called, so each answer is given once. If the callback
        // asked for initialisation again, the new callback would not be wiped by a later clear.
        auto done = std::move(pending);
        pending = nullptr;
        if (!ok) {
            // An empty status stands for a failed start. The flag stays false, so any load after
            // this still counts as one that came too early.
            done(std::nullopt);
            return true;
        }
        // Must be set before the callback runs, because the manager may start loading from inside
        // it and those loads are allowed.
        initialised = true;
        sdk::InitializationStatus status;
        status.adapterStatusMap["LocalAds"] = {sdk::AdapterState::Ready, ""};
        done(status);
        return true;
    }

    int initializeCalls = 0;
    int loadsBeforeInit = 0;
    int loadsAfterInit = 0;

private:
    // The conditional picks one of the two counters and the increment acts on that counter itself.
    void Count() { ++(initialised ? loadsAfterInit : loadsBeforeInit); }

    std::shared_ptr<sdk::LocalAdsSdk> inner = std::make_shared<sdk::LocalAdsSdk>();
    std::function<void(std::optional<sdk::InitializationStatus>)> pending;
    bool initialised = false;
};

struct GateCase {
    // Becomes the test's name, so it has to be unique in the table and made of letters and digits
    // only.
    const char* name;
    bool consentRequired, consentEarlier, formFails;
    int buildIndex; ///< 0: the manager starts in the loading scene
    /// Run in order after the manager's start: "offline", "online",
    /// "run:SECONDS", "init:ok", "init:fail", "manual" (the game manager's
    /// first loads), "banner" (the customize screen's banner).
    std::vector<std::string> events;
    bool restored; ///< the network monitor saw the connection come back
    bool loads;    ///< some load reached the SDK (after its initialisation)
};

class ServicesAdsLoadGate : public AdsFixture, public ::testing::WithParamInterface<GateCase> {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The manager is reached through a static Instance, so its state would outlive a test. It
        // is reset after the base set-up and again before the base tear-down, while the fixture's
        // services are still in place.
        AdManager::ResetForTests();
    }
    void TearDown() override {
        AdManager::ResetForTests();
        AdsFixture::TearDown();
    }
};

TEST_P(ServicesAdsLoadGate, NoLoadReachesTheSdkBeforeItsInitialisationCompleted) {
    const GateCase& c = GetParam();
    world.SetActiveScene(world.CreateScene("Scene", c.buildIndex));
    LocalAdsSettings::consentRequired = c.consentRequired;
    LocalAdsSettings::consentEarlier = c.consentEarlier;
    LocalAdsSettings::consentFormFails = c.formFails;
    LocalAdsSettings::consentFormAnswersItself = true;
    auto gate = std::make_shared<GateSdk>();
    // The gate has to be installed before the manager starts, so that the manager's initialisation
    // and loads go through it.
    sdk::AdsClients::Current().Install(std::shared_ptr<sdk::IAdsSdk>(gate));

    std::vector<services::AdUnitConfig> units;
    // One unit for each format but Native, each with its own id, so that any of the manager's load
    // paths could trip the gate.
    for (AdType t : {AdType::InterstitialOpen, AdType::Interstitial, AdType::Rewarded, AdType::AppOpen, AdType::Banner,
                     AdType::MREC})
        units.push_back(Config(t, engine::EnumName(t), std::string("local/") + engine::EnumName(t)));
    if (!c.events.empty() && c.events.front() == "offline") Offline(); // before the consent refresh asks
    AdManager* m = AdManager::Instance();
    m->SetConfigForTests(units);
    m->Init();
    FrameLoop::Run(1);

    for (const std::string& e : c.events) {
        SCOPED_TRACE(e);
        // For "run:0.5" the prefix test matches at position 0 and substr(4) leaves "0.5". An
        // "init" event fails the row if the manager has not asked for initialisation by then.
        if (e == "offline") Offline();
        else if (e == "online") Online();
        else if (e.rfind("run:", 0) == 0) FrameLoop::RunSeconds(std::stof(e.substr(4)));
        else if (e == "init:ok" || e == "init:fail") ASSERT_TRUE(gate->Complete(e == "init:ok"));
        else if (e == "manual") m->LoadAdManual();
        else if (e == "banner") m->LoadAdSequentially(AdType::Banner);
        else FAIL() << "unknown event";
        // Checked after each event and not just at the end, so the trace names the step that let a
        // load through.
        EXPECT_EQ(gate->loadsBeforeInit, 0);
    }
    // Compared in both directions: rows that never lose the connection must not log a reload
    // either.
    EXPECT_EQ(log.Contains(LogLevel::Info, "[AdManager] Internet confirmed stable. Reloading ads..."), c.restored);
    // The gate must also open. A manager that never loaded anything would pass the check in the
    // loop, but fails here in the rows that expect loads.
    EXPECT_EQ(gate->loadsAfterInit > 0, c.loads);
    EXPECT_EQ(m->isAdServiceInitialized(), c.loads);
    // A returning network, manual loads and banner loads may all ask for ads in one row, yet
    // together they must not start the SDK twice.
    EXPECT_LE(gate->initializeCalls, 1);
    if (!c.loads) {
        // A second proof that doesn't depend on the gate's counters: the inner SDK recorded no
        // request at all.
        EXPECT_TRUE(AdRecords("request").empty());
    }
}

// Rows with "manual" and "banner" before "init:ok" ask for ads too early and expect them only
// after the answer. Rows without a successful answer expect no load at all, even when the network
// has come back. The long runs after "online" give the manager time to find the connection stable.
INSTANTIATE_TEST_SUITE_P(
    Table, ServicesAdsLoadGate,
    ::testing::Values(
        // Offline in a region that needs consent: the refresh fails, the SDK never starts.
        GateCase{"OfflineConsentFailsThenOnline", true, false, false, 1,
                 {"offline", "run:3", "online", "run:15", "manual", "banner", "run:12"}, true, false},
        GateCase{"OfflineConsentFailsInTheLoadingScene", true, false, false, 0,
                 {"offline", "run:3", "online", "run:15"}, true, false},
        GateCase{"FormFailsThenTheNetworkDropsAndReturns", true, false, true, 1,
                 {"run:2", "offline", "run:6", "online", "run:10", "manual", "banner", "run:2"}, true, false},
        // Consent from an earlier run: the start-up is under way while the network returns.
        GateCase{"NetworkBackWhileTheStartUpRuns", true, true, false, 1,
                 {"offline", "run:3", "online", "run:10", "manual", "banner", "run:1", "init:ok", "run:2"}, true, true},
        GateCase{"LoadsAskedBeforeTheStartUpEnds", false, false, false, 1,
                 {"run:0.5", "manual", "banner", "run:3", "init:ok", "run:2"}, false, true},
        GateCase{"OpeningAdAfterTheStartUpInTheLoadingScene", false, false, false, 0,
                 {"run:0.5", "init:ok", "run:1"}, false, true},
        GateCase{"StartUpFailsThenTheNetworkReturns", true, true, false, 1,
                 {"offline", "run:1", "init:fail", "run:2", "online", "run:10", "manual", "banner", "run:2"}, true,
                 false},
        GateCase{"FormAnsweredOnline", true, false, false, 1, {"run:1", "init:ok", "run:2"}, false, true}),
    [](const ::testing::TestParamInfo<GateCase>& row) { return std::string(row.param.name); });

} // namespace
