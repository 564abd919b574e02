/*
 * Tests how the ads service starts: when a mediation object initialises the ads SDK, how consent
 * holds that step back, what a failure leaves behind, and how the SDK manager brings up analytics
 * and ads. A test sets static switches on LocalAdsSettings, calls Start, then runs the frame loop
 * so that delayed answers can arrive. Results are read from the log, from the records in the ads
 * file and from a count of onInitDone calls. Where the moment of the SDK's answer matters,
 * ManualInitSdk is installed before Start and the test ends the initialisation itself. Whether ads
 * are initialised is asked of the class, not of one object, so the fixture resets that state
 * around each test.
 */
#include <algorithm>
#include <memory>

#include "services/SDKManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/GoogleAdmobMediation.h"
#include "tests/services/ads/AdsFixture.h"

using namespace adstest;
using engine::FrameLoop;
using engine::LogLevel;
using services::AdManager;
using services::GoogleAdmobMediation;
using services::sdk::LocalAdsSettings;

namespace {

/// An ads SDK whose initialisation answers only when the test says so;
/// nothing else is used by the start-up.
class ManualInitSdk final : public services::sdk::IAdsSdk {
public:
    void Initialize(std::function<void(std::optional<services::sdk::InitializationStatus>)> done) override {
        ++initializeCalls;
        // Kept instead of called, so the initialisation stays in progress until Complete runs. A
        // second call would replace the first callback, which would then get no answer.
        pending = std::move(done);
    }
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void SetRaiseAdEventsOnMainThread(bool value) override { mainThread = value; }
    std::shared_ptr<services::sdk::IBannerView> CreateBannerView(const std::string&, services::sdk::AdSize,
                                                                 services::sdk::AdPosition) override {
        return nullptr;
    }
    std::shared_ptr<services::sdk::IBannerView> CreateBannerView(const std::string&, services::sdk::AdSize, int,
                                                                 int) override {
        return nullptr;
    }
    void LoadInterstitial(const std::string&, const services::sdk::AdRequest&,
                          services::sdk::AdLoadCallback<services::sdk::IInterstitialAd>) override {}
    void LoadRewarded(const std::string&, const services::sdk::AdRequest&,
                      services::sdk::AdLoadCallback<services::sdk::IRewardedAd>) override {}
    void LoadAppOpen(const std::string&, const services::sdk::AdRequest&,
                     services::sdk::AdLoadCallback<services::sdk::IAppOpenAd>) override {}
    std::shared_ptr<services::sdk::INativeAdLoader> CreateNativeAdLoader(const std::string&) override { return nullptr; }

    // Ends the initialisation with the given status; an empty optional stands for failure.
    // Initialize must have been called first, because calling an empty std::function throws.
    void Complete(std::optional<services::sdk::InitializationStatus> status) {
        // Moved out before the call, so that a callback which starts Initialize again can store a
        // new one without it being cleared afterwards.
        auto done = std::move(pending);
        // A moved-from std::function has no specified state, so it is emptied explicitly; tests
        // read `pending` as a flag for an open request.
        pending = nullptr;
        done(std::move(status));
    }

    int initializeCalls = 0;
    bool pauseOnBackground = false;
    bool mainThread = false;
    std::function<void(std::optional<services::sdk::InitializationStatus>)> pending;
};

class ServicesAdsStartUp : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        AdManager::ResetForTests();
    }
    void TearDown() override {
        // Runs before the base fixture is torn down, the reverse of the order in SetUp.
        AdManager::ResetForTests();
        AdsFixture::TearDown();
    }
    /// A mediation object started now, counting its onInitDone.
    std::shared_ptr<GoogleAdmobMediation> Start(int& done) {
        auto mediation = std::make_shared<GoogleAdmobMediation>();
        // The listener is added before Init so that no completion can be missed. It holds a
        // reference to the caller's counter, which must therefore outlive every frame that may
        // still complete the start.
        mediation->onInitDone.Add([&done] { ++done; });
        mediation->Init();
        return mediation;
    }
    /// Index of the first log line holding `text`, or -1.
    int LineOf(const std::string& text) const {
        const auto& records = log.Records();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].message.find(text) != std::string::npos) return static_cast<int>(i);
        // -1 is less than every real index, so a "comes before" check with EXPECT_LT also passes
        // when the first line is missing. The tests check separately that this line was logged.
        return -1;
    }
    // The kinds of the records in the ads file, in file order, so a test can check both how often
    // a step happened and what came first.
    std::vector<std::string> AdKinds() const {
        std::vector<std::string> kinds;
        for (const auto& r : servicestest::ReadLines(dir / services::sdk::AdsFile)) kinds.push_back(r["kind"]);
        return kinds;
    }
};

TEST_F(ServicesAdsStartUp, ConsentFromAnEarlierRunInitialisesAtOnceAndOnlyOnce) {
    // The second start in a region that needs consent, which was given last time.
    LocalAdsSettings::consentRequired = true;
    LocalAdsSettings::consentEarlier = true;
    int done = 0;
    // No frame has run when Start returns, so the line checked next must have been logged from
    // inside Init.
    auto mediation = Start(done);
    // Initialising before the consent refresh has even answered.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Google Mobile Ads Initializing."));
    EXPECT_EQ(LineOf("Google Mobile Ads consent updated"), -1);
    // The consent refresh answers during these two seconds and allows ads as well; the counts
    // below show that this second permission does not start the SDK again.
    FrameLoop::RunSeconds(2.0f);
    EXPECT_LT(LineOf("Google Mobile Ads Initializing."), LineOf("Google Mobile Ads gathering consent."));
    EXPECT_GE(LineOf("Google Mobile Ads consent updated: Obtained"), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Google Mobile Ads Initializing."), 1);
    const std::vector<std::string> kinds = AdKinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "initialize"), 1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(GoogleAdmobMediation::IsInitialized());
}

TEST_F(ServicesAdsStartUp, InitTwiceStillInitialisesTheSdkOnce) {
    auto sdk = std::make_shared<ManualInitSdk>();
    // Installed before Start, so that the mediation objects find this SDK when they initialise.
    services::sdk::AdsClients::Current().Install(std::shared_ptr<services::sdk::IAdsSdk>(sdk));
    LocalAdsSettings::consentEarlier = true;
    int first = 0, second = 0;
    auto a = Start(first);
    auto b = Start(second);
    // With the two calls inside Start this makes three Init calls on two objects, yet the SDK may
    // be asked only once.
    a->Init();
    FrameLoop::RunSeconds(2.0f); // both consent refreshes answer and allow ads
    EXPECT_EQ(sdk->initializeCalls, 1);
    EXPECT_TRUE(sdk->pauseOnBackground);
    EXPECT_TRUE(sdk->mainThread);
    EXPECT_FALSE(GoogleAdmobMediation::IsInitialized()); // in progress
    // A status with no adapters still counts as success, because the optional holds a value.
    sdk->Complete(services::sdk::InitializationStatus{});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0); // only the object that started it hears the end
    EXPECT_TRUE(GoogleAdmobMediation::IsInitialized());
    // A third object, created after the SDK is ready, calls Init twice, once in Start and once
    // here. Neither call may reach the SDK again.
    Start(second)->Init();
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(sdk->initializeCalls, 1);
}

// One row of the consent table: `required`, `formFails` and `offline` set up the run,
// `initialised` and `error` are what it must lead to.
struct ConsentCase {
    const char* name;
    bool required, formFails, offline;
    bool initialised;
    const char* error; ///< the consent error line, or null
};

// GoogleTest wants one fixture class per suite and a parameter interface for TEST_P, so the table
// tests get their own class on top of the start-up fixture.
class ServicesAdsConsent : public ServicesAdsStartUp, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ServicesAdsConsent, InitialisationWaitsForConsent) {
    const ConsentCase c = GetParam();
    LocalAdsSettings::consentRequired = c.required;
    LocalAdsSettings::consentFormFails = c.formFails;
    // Without this the form would wait for a choice and the rows that need consent would not
    // finish in the time given.
    LocalAdsSettings::consentFormAnswersItself = true;
    if (c.offline) Offline();
    int done = 0;
    auto mediation = Start(done);
    FrameLoop::RunSeconds(0.3f); // the refresh has answered, the form not yet
    EXPECT_EQ(log.Count(LogLevel::Info, "Google Mobile Ads Initializing."), 0);
    FrameLoop::RunSeconds(2.0f);
    EXPECT_EQ(done, c.initialised ? 1 : 0);
    EXPECT_EQ(GoogleAdmobMediation::IsInitialized(), c.initialised);
    const std::vector<std::string> kinds = AdKinds();
    // Only the FormAnswered row takes this branch. NotRequired expects one "initialize" record
    // whatever else is in the file, and the two failing rows expect none.
    if (c.initialised && c.required) {
        // The form's answer comes before the SDK's start-up.
        ASSERT_EQ(kinds, (std::vector<std::string>{"consent", "initialize"}));
    } else {
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "initialize"), c.initialised ? 1 : 0);
    }
    // A row without an expected text allows no error line at all, not just no consent error.
    if (c.error)
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Failed to gather consent with error: ") + c.error));
    else
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServicesAdsConsent,
    ::testing::Values(ConsentCase{"NotRequired", false, false, false, true, nullptr},
                      ConsentCase{"FormAnswered", true, false, false, true, nullptr},
                      ConsentCase{"FormFails", true, true, false, false, "Consent form could not be shown"},
                      ConsentCase{"OfflineFirstStart", false, false, true, false,
                                  "Network error: consent information could not be updated"}),
    [](const ::testing::TestParamInfo<ConsentCase>& row) { return std::string(row.param.name); });

TEST_F(ServicesAdsStartUp, AFailedInitialisationLogsAndALaterCallTriesAgain) {
    LocalAdsSettings::initFails = true;
    int done = 0;
    auto mediation = Start(done);
    FrameLoop::RunSeconds(2.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Google Mobile Ads initialization failed."));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(GoogleAdmobMediation::IsInitialized());

    LocalAdsSettings::initFails = false;
    // The same object tries again. This works only if the failure also ended the "in progress"
    // state, otherwise the call would be ignored.
    mediation->Init();
    FrameLoop::RunSeconds(2.0f);
    // One line for the failed attempt and one for the repeated one.
    EXPECT_EQ(log.Count(LogLevel::Info, "Google Mobile Ads Initializing."), 2);
    EXPECT_EQ(done, 1);
}

TEST_F(ServicesAdsStartUp, AnAdapterNotReadyIsLoggedAndDoesNotStopTheStart) {
    auto sdk = std::make_shared<ManualInitSdk>();
    services::sdk::AdsClients::Current().Install(std::shared_ptr<services::sdk::IAdsSdk>(sdk));
    int done = 0;
    auto mediation = Start(done);
    FrameLoop::RunSeconds(1.0f);
    // Complete needs a stored callback, so the test stops here if the consent step has not led to
    // Initialize.
    ASSERT_TRUE(sdk->pending);
    services::sdk::InitializationStatus status;
    status.adapterStatusMap["Local"] = {services::sdk::AdapterState::Ready, ""};
    status.adapterStatusMap["Partner"] = {services::sdk::AdapterState::NotReady, "timeout"};
    sdk->Complete(status);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Adapter Local is Ready"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Adapter Partner is NotReady"));
    EXPECT_LT(LineOf("Adapter Partner is NotReady"), LineOf("Google Mobile Ads initialization complete."));
    EXPECT_EQ(done, 1);
}

TEST_F(ServicesAdsStartUp, TheSdkManagerStartsAnalyticsAndAdsAndLogsLoadResults) {
    // Gives the world an active scene other than the persistent one, so the scene check below
    // shows that the managers do not belong to the game scene.
    world.SetActiveScene(world.CreateScene("Game", 1));
    // Outcomes are used up in order: the first load fails with code 3 and "No fill", the second
    // fills. Interstitial comes first in the config below, so it takes the failure.
    LocalAdsSettings::SetScript("fail:3:No fill,fill");
    services::SDKManager* manager = services::SDKManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(world.FindObjectOfType<services::FirebaseManager>(), nullptr);
    AdManager* ads = world.FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Google Mobile Ads gathering consent.")); // AdManager.Init ran
    // Set before any frame runs, so that the first loads use these two placements.
    ads->SetConfigForTests({Config(AdType::Interstitial, "inter", "local/inter"), Config(AdType::AppOpen, "app", "local/app")});
    for (auto* persistent : {manager->gameObject(), ads->gameObject()})
        EXPECT_EQ(persistent->scene(), world.persistentScene());
    FrameLoop::RunSeconds(2.0f); // start-up, then the first in-game loads: Interstitial fails, AppOpen fills
    EXPECT_TRUE(ads->isAdServiceInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnAdFailedToLoad:Interstitial, error:No fill"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnAdLoaded:AppOpen"));
}

} // namespace
