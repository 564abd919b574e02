#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/loading/LoadingScreen.h"
#include "services/ads/FamiliesMode.h"
#include "services/ServiceRegistration.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sdk/LocalAdsSdk.h"
#include "services/sdk/LocalAdsSettings.h"
#include "services/sdk/LocalSdkSettings.h"
#include "tests/game/GameFixture.h"

using engine::FrameLoop;
using engine::LogLevel;
using services::AdType;
using services::sdk::LocalAdsSettings;
using nlohmann::json;

namespace gametest {
namespace {

/// A build of a loading scene (bar, label, loading screen) and a small
/// persistent scene, three placements, and the local SDK answering as each
/// case scripts it. Frames of 1/8 s, so the waiting times add up exactly.
class GameLoadingScreen : public GameFixture {
protected:
    static constexpr float Step = 0.125f;

    void SetUp() override {
        GameFixture::SetUp();
        services::RegisterServiceComponents();
        services::FirebaseManager::ResetForTests();
        LocalAdsSettings::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
        services::sdk::LocalSdkSettings::remoteConfigFile = data.path / "server.json";
        data.Write("server.json", "{}");
        data.Write("scenes/build.json", R"({"scenes": ["Loading", "PersistentScene"]})");
        data.Write("scenes/PersistentScene.scene.json", R"({"objects": [{"name": "Marker", "components": [{"type": "SceneMarker"}]}]})");
        data.Write("scenes/Loading.scene.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
              {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal"}}]},
              {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
            {"name": "Loading", "components": [{"type": "LoadingScreen", "fields": {"progressBar": "Canvas/Bar", "progressText": "Canvas/Label"}}]}]})");
        data.Write("resources/AdConfigList.json", R"({"type": "AdConfigList", "fields": {"adUnits": [
            {"adName": "inter_open", "adType": "InterstitialOpen", "adUnitId": "local/open"},
            {"adName": "inter", "adType": "Interstitial", "adUnitId": "local/inter"},
            {"adName": "app", "adType": "AppOpen", "adUnitId": "local/app"}]}})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    void TearDown() override {
        LocalAdsSettings::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
        GameFixture::TearDown();
    }

    /// Loads the loading scene and runs its first frame.
    LoadingScreen* Open() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneAsync(0));
        FrameLoop::Step(Step);
        LoadingScreen* screen = world.FindObjectOfType<LoadingScreen>();
        EXPECT_NE(screen, nullptr);
        if (services::AdManager* adManager = services::AdManager::Instance())
            adManager->OnAdLoaded.Add([this](AdType type) {
                if (type == AdType::InterstitialOpen && !openLoadedAt) openLoadedAt = engine::Time::timeAsDouble();
            });
        return screen;
    }
    /// Steps until the hand-over (or `seconds` have passed) and returns its time.
    std::optional<double> RunToHandOver(LoadingScreen* screen, float seconds = 12.0f) {
        for (int i = 0; i < static_cast<int>(seconds / Step); ++i) {
            FrameLoop::Step(Step);
            if (screen->IsLoadNextScene()) return engine::Time::timeAsDouble();
        }
        return std::nullopt;
    }
    std::vector<json> AdRecords(const std::string& kind) const {
        std::vector<json> out;
        std::ifstream in(data.path / "user" / services::sdk::AdsFile);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && json::parse(line)["kind"] == kind) out.push_back(json::parse(line));
        return out;
    }
    std::string Label() const { return world.FindObjectOfType<engine::ui::Text>()->text; }

    std::optional<double> openLoadedAt;
    engine::LogCapture log;
};

struct HandOverCase {
    const char* name;
    double latency;          ///< seconds a load takes
    const char* script;      ///< scripted load results
    bool consentFormFails;
    double expectedAt;       ///< 0: the frame after the ad's load was reported
    bool adShown;
    bool warned;             ///< the manager's "no loaded ad" line (silent while the SDK is down)
};

class GameLoadingScreenHandOver : public GameLoadingScreen, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(GameLoadingScreenHandOver, AfterTheMinimumWithTheAdOrAtTheMaximum) {
    const HandOverCase c = GetParam();
    LocalAdsSettings::loadSeconds = c.latency;
    ASSERT_TRUE(LocalAdsSettings::SetScript(c.script));
    LocalAdsSettings::consentRequired = c.consentFormFails;
    LocalAdsSettings::consentFormFails = c.consentFormFails;
    LoadingScreen* screen = Open();
    const std::optional<double> at = RunToHandOver(screen);
    ASSERT_TRUE(at);
    if (c.expectedAt > 0) {
        EXPECT_DOUBLE_EQ(*at, c.expectedAt);
    } else {
        ASSERT_TRUE(openLoadedAt);
        EXPECT_GT(*openLoadedAt, 5.0);
        EXPECT_DOUBLE_EQ(*at, *openLoadedAt + Step); // seen by the next update
    }
    EXPECT_EQ(Label(), "100%");
    EXPECT_FLOAT_EQ(screen->progressBar->fillAmount, 1.0f);
    EXPECT_EQ(AdRecords("show").size(), c.adShown ? 1u : 0u);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "[AdManager] No loaded ad for type InterstitialOpen"), c.warned);
    EXPECT_EQ(log.Count(LogLevel::Info, ">>>>>>>>>> LoadNextScene........."), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameLoadingScreenHandOver,
    // Without the ad the bar fills at 10 s and the next frame hands over.
    ::testing::Values(HandOverCase{"LoadedAfterTwoSeconds", 1.0, "", false, 5.0, true, false},
                      HandOverCase{"LoadedAfterSevenSeconds", 6.5, "", false, 0.0, true, false},
                      HandOverCase{"NeverLoads", 0.5, "fail", false, 10.125, false, true},
                      HandOverCase{"ConsentFormFails", 0.5, "", true, 10.125, false, false}),
    [](const ::testing::TestParamInfo<HandOverCase>& row) { return std::string(row.param.name); });

TEST_F(GameLoadingScreen, TheBarShowsTheWaitAgainstTheMaximum) {
    ASSERT_TRUE(LocalAdsSettings::SetScript("fail"));
    LoadingScreen* screen = Open();
    EXPECT_FLOAT_EQ(screen->BarMaxValue(), 10.0f);
    FrameLoop::Run(19, Step); // the first frame only started the load: 2.5 s of bar
    EXPECT_FLOAT_EQ(screen->BarValue(), 2.5f);
    EXPECT_EQ(Label(), "25%");
    EXPECT_FLOAT_EQ(screen->progressBar->fillAmount, 0.25f);
}

// A bar that stops at half and then vanishes reads as a failure: with the ad
// in, it runs up to full over the last 0.3 s before the hand-over.
TEST_F(GameLoadingScreen, WithTheAdInTheBarRunsUpToFullJustBeforeTheHandOver) {
    LocalAdsSettings::loadSeconds = 1.0;
    LoadingScreen* screen = Open();
    while (screen->BarValue() < 4.6f) FrameLoop::Step(Step);
    ASSERT_TRUE(screen->IsOpenAdsReady());
    EXPECT_NEAR(screen->progressBar->fillAmount, screen->BarValue() / 10.0f, 1e-4f); // still the plain wait
    while (screen->BarValue() < 4.85f) FrameLoop::Step(Step);
    EXPECT_FALSE(screen->IsLoadNextScene());
    EXPECT_GT(screen->progressBar->fillAmount, 0.8f);
    EXPECT_LT(screen->progressBar->fillAmount, 1.0f);
    EXPECT_LT(screen->BarValue(), 5.0f); // the wait itself runs on as before
    ASSERT_TRUE(RunToHandOver(screen));
    EXPECT_EQ(Label(), "100%");
}

TEST_F(GameLoadingScreen, ThePersistentSceneComesInOnlyAtTheHandOver) {
    LoadingScreen* screen = Open();
    ASSERT_TRUE(screen->Operation());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Calling LoadSceneAsync"));
    FrameLoop::RunSeconds(4.75f, Step);
    EXPECT_TRUE(screen->IsOpenAdsReady());
    const std::size_t handlers = services::AdManager::Instance()->OnAdLoaded.size();
    EXPECT_FLOAT_EQ(screen->Operation()->progress(), 0.9f); // ready, held back
    EXPECT_EQ(world.FindScene("PersistentScene"), nullptr);
    ASSERT_TRUE(RunToHandOver(screen));
    // The ad goes up while the loading scene is still there; the next frame swaps the scenes.
    ASSERT_TRUE(services::sdk::LocalAdsSdk::Current()->ShownAd());
    FrameLoop::Step(Step);
    EXPECT_NE(world.FindScene("PersistentScene"), nullptr);
    EXPECT_EQ(world.FindScene("Loading"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<LoadingScreen>(), nullptr);
    EXPECT_TRUE(services::sdk::LocalAdsSdk::Current()->ShownAd()); // still on screen
    EXPECT_EQ(services::AdManager::Instance()->OnAdLoaded.size(), handlers - 1); // the screen's handler is gone
}

TEST_F(GameLoadingScreen, ALateOpeningAdAfterTheHandOverChangesNothing) {
    LoadingScreen* screen = Open();
    ASSERT_TRUE(RunToHandOver(screen));
    services::AdManager::Instance()->TriggerAdLoaded(AdType::InterstitialOpen);
    FrameLoop::Step(Step);
    EXPECT_EQ(AdRecords("show").size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, ">>>>>>>>>> LoadNextScene........."), 1);
    EXPECT_NE(world.FindScene("PersistentScene"), nullptr);
}

TEST_F(GameLoadingScreen, InReviewFromTheServerAfterStartUpLetsTheOpeningLoadRunButShowsNothing) {
    // Remote configuration answers after the SDK has initialised.
    data.Write("server.json", R"({"InReview": true})");
    LoadingScreen* screen = Open();
    FrameLoop::RunSeconds(2.0f, Step);
    services::AdManager* adManager = services::AdManager::Instance();
    ASSERT_TRUE(adManager->isAdServiceInitialized());
    ASSERT_TRUE(services::FirebaseManager::Instance()->IsRemoteConfigFetched());
    EXPECT_TRUE(services::GameConfig::InReview);
    EXPECT_EQ(AdRecords("request").size(), 1u); // the opening interstitial, asked for before the server said so
    EXPECT_TRUE(adManager->IsAdReady(AdType::InterstitialOpen));

    ASSERT_TRUE(RunToHandOver(screen));
    FrameLoop::Step(Step);
    adManager->LoadAdManual();
    for (AdType type : {AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded, AdType::AppOpen})
        adManager->ShowAd(type, "x");
    FrameLoop::RunSeconds(2.0f, Step);
    EXPECT_TRUE(AdRecords("show").empty());
    EXPECT_EQ(AdRecords("request").size(), 1u);
}

} // namespace
} // namespace gametest

namespace gametest {
namespace {

// Families mode opens straight into play: no opening ad is requested or
// shown and the hand-over does not wait (off, the hand-over table above holds).
TEST_F(GameLoadingScreen, FamiliesModeHandsOverAtOnceWithoutAnOpeningAd) {
    services::FamiliesMode::defaultOn = true;
    const double start = engine::Time::timeAsDouble();
    LoadingScreen* screen = Open();
    const std::optional<double> at = RunToHandOver(screen);
    ASSERT_TRUE(at.has_value());
    EXPECT_LE(*at - start, 1.0);
    FrameLoop::RunSeconds(2.0f);
    for (const char* kind : {"request", "show"})
        for (const json& r : AdRecords(kind)) EXPECT_NE(r["format"], "InterstitialOpen") << r.dump();
    ASSERT_FALSE(AdRecords("request").empty()); // the in-game formats still load
    for (const json& r : AdRecords("request")) EXPECT_EQ(r["childDirected"], true) << r.dump();
}

} // namespace
} // namespace gametest
