/*
 * Drives the break that covers play with an interstitial and a panel, and checks when it may open,
 * when its close button starts to work and how closing it starts the ad cooldown anew. The fixture
 * builds the panel, the ad manager and a test room inside the test process, and the tests move
 * time on by running frames. Settings and services are process-wide, so each fixture test begins
 * from a reset, and values the start-up must see are set before Build. Two tests run the separate
 * skip-ad timer by itself. The last one starts the whole game as a program and judges it by its
 * dumps and event log.
 */
#include <cstdlib>
#include <fstream>
#include <vector>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/CountdownTimer.h"
#include "game/ads/TimeBreakUI.h"
#include "game/ui/UIController.h"
#include "services/SDKManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/ads/FamiliesMode.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"
#include "services/sdk/LocalAdsSdk.h"
#include "services/sdk/LocalAdsSettings.h"
#include "services/sdk/LocalSdkSettings.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using engine::FrameLoop;
using nlohmann::json;
using services::AdManager;
using services::AdType;
using services::GameConfig;
using services::sdk::LocalAdsSdk;
using services::sdk::LocalAdsSettings;

namespace {

// Falls back to the working directory when the variable is unset, so a run by hand has to start
// from the source root for the data files to be found.
std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// The test room with the shipped break panel under a UI controller and the
/// real ad manager on the local SDK, its one interstitial loaded.
class GameTimeBreak : public ::testing::Test {
protected:
    void SetUp() override {
        testroom::PrepareRun(SourceDir() + "/data", out.path);
        UIController::ResetForTests();
        AdManager::ResetForTests();
        services::AdsConsentController::ResetForTests();
        services::SDKManager::ResetForTests();
        services::FirebaseManager::ResetForTests();
        GameConfig::ResetForTests();
        // The plain break; families mode has its own cases.
        services::FamiliesMode::defaultOn = false;
        LocalAdsSettings::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
        // Nothing lies at this path unless a test writes it, as the remote cases of the huge
        // countdown do before Build.
        services::sdk::LocalSdkSettings::remoteConfigFile = out / "server.json";
    }
    // These settings are static and outlive the fixture object, so a test that changes the
    // countdown or the families default would otherwise pass its values on to whatever runs next
    // in the process.
    void TearDown() override {
        services::FamiliesMode::ResetForTests();
        GameConfig::ResetForTests();
        LocalAdsSettings::ResetForTests();
        services::sdk::LocalSdkSettings::ResetForTests();
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }

    /// `loads`: the ads SDK's answer to the interstitial's load ("fill", "fail").
    void Build(const std::string& loads = "fill") {
        testroom::MakeKits(world);
        // The script has to be in place before Init, because the first load request follows from
        // the SDK's start-up and takes its answer from here.
        ASSERT_TRUE(LocalAdsSettings::SetScript(loads));
        ads = AdManager::Instance();
        ads->SetConfigForTests({Interstitial()});
        ads->Init();

        // The batch holds back the start of the new objects until they are wired. The controller's
        // start closes the panel, so its TimeBreakUI reference must be set before EndBatch;
        // without that close the cooldown would not begin at the moment the tests count from.
        world.BeginBatch();
        engine::GameObject* uiObject = engine::GameObject::Create("UIController");
        ui = uiObject->AddComponent<UIController>();
        auto* prefab = engine::Resources::Load<engine::GameObject>("UI/TimeBreakPanel");
        ASSERT_NE(prefab, nullptr);
        breakUI = engine::Instantiate(prefab, uiObject->transform())->GetComponent<TimeBreakUI>();
        ASSERT_NE(breakUI, nullptr);
        ui->TimeBreakUI = breakUI;
        world.EndBatch();

        json room;
        ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scenes/TestRoom.scene.json", room));
        ASSERT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom"));
        FrameLoop::RunSeconds(1.0f); // the SDK's start-up, then the interstitial's load
        ASSERT_TRUE(ads->isAdServiceInitialized());
    }
    /// The controller's start closed the panel, which started the cooldown.
    static void PastTheCooldown() { FrameLoop::RunSeconds(static_cast<float>(GameConfig::AdDuration)); }
    static services::AdUnitConfig Interstitial() {
        services::AdUnitConfig c;
        c.adName = "inter";
        c.adType = AdType::Interstitial;
        c.adUnitId = "local/inter";
        return c;
    }
    /// Drags the cup off the shelf onto the room's receiver, as a finger would.
    void DragTheCup() {
        // Goes through the script runner, so the drag passes through the same touch input as a
        // scripted game run. Run returns after the steps are done, which moves the clock by about
        // 0.55 s: 0.5 for the drag and 0.05 for the drop to take effect.
        playhouse::ScriptRunner runner;
        ASSERT_TRUE(runner.LoadJson(json::parse(R"({"steps": [
            {"drag": {"from": "TestRoom:/Shelf/Cup/Touch", "to": "TestRoom:/Receivers/Pusher", "seconds": 0.5}},
            {"wait": 0.05}]})"),
                                    "drag"));
        ASSERT_TRUE(runner.Run());
    }
    bool PanelOpen() const { return breakUI->panel->activeSelf(); }
    bool CloseWorks() const { return breakUI->btnCountDown->interactable; }
    std::string Label() const { return breakUI->txtCountDown->text; }
    // The format of the ad now showing, or an empty string when there is none, so a single
    // comparison covers both cases.
    static std::string OnScreen() {
        auto shown = LocalAdsSdk::Current()->ShownAd();
        return shown ? shown->format : "";
    }
    /// Runs until the break's interstitial has closed itself; the countdown
    /// starts again there. The time it closed.
    static double UntilTheInterstitialCloses() {
        // Stops at the first frame without an ad, and gives up after 600 so that a stuck ad fails
        // the check below instead of hanging the test. With no ad up it returns at once, which is
        // why callers run one frame after Show before they come here.
        for (int frame = 0; frame < 600 && !OnScreen().empty(); ++frame) FrameLoop::Run(1);
        EXPECT_EQ(OnScreen(), "");
        return engine::Time::timeAsDouble();
    }

    // Declared first and therefore destroyed last, so the folder is still there while the world is
    // torn down.
    testsupport::TempDir out;
    engine::World world;
    // Null until Build has run. The fixture only borrows these pointers and deletes none of them.
    AdManager* ads = nullptr;
    UIController* ui = nullptr;
    TimeBreakUI* breakUI = nullptr;
};

struct DragCase {
    const char* name;
    bool showAdsDrag;
    // The answers to successive loads, separated by commas. The row that must have no ad after 31
    // s scripts three failures, not one.
    const char* loads;
    float secondsAfterStart; ///< the drag, counted from the controller's start
    bool opens;
};

class GameTimeBreakAfterDrag : public GameTimeBreak, public ::testing::WithParamInterface<DragCase> {};

// The panel's state is checked right after the drop, the ad one frame later. When the break may
// not open, both must stay away: a panel without its ad is as wrong as an ad without its panel.
TEST_P(GameTimeBreakAfterDrag, TheBreakOpensWithItsInterstitialOnlyWhenOneMayShow) {
    const DragCase& c = GetParam();
    Build(c.loads);
    // Set after Build and still expected to count, so the flag has to be read when the drag
    // happens and not at start-up.
    GameConfig::ShowAdsDrag = c.showAdsDrag;
    // A row's 31 becomes 30 further seconds and its 1 becomes none. The drag adds about half a
    // second, so the row with 29 drops the cup near 29.55 and must still fall within the cooldown.
    FrameLoop::RunSeconds(c.secondsAfterStart - 1.0f); // Build ran one second
    ASSERT_FALSE(PanelOpen());
    DragTheCup();
    EXPECT_EQ(PanelOpen(), c.opens);
    FrameLoop::Run(1);
    EXPECT_EQ(OnScreen(), c.opens ? "Interstitial" : "");
    if (c.opens) {
        EXPECT_FALSE(CloseWorks());
        EXPECT_EQ(Label(), "10");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameTimeBreakAfterDrag,
    ::testing::Values(DragCase{"CooldownPassed", true, "fill", 31, true},
                      DragCase{"RightAfterTheStart", true, "fill", 1, false},
                      DragCase{"WithinTheCooldown", true, "fill", 29, false},
                      DragCase{"NoInterstitialLoaded", true, "fail,fail,fail", 31, false},
                      DragCase{"FlagOff", false, "fill", 31, false}),
    [](const ::testing::TestParamInfo<DragCase>& row) { return std::string(row.param.name); });

TEST_F(GameTimeBreak, CloseWorksTenToElevenSecondsAfterTheInterstitialAndClosingRestartsTheCooldown) {
    Build();
    PastTheCooldown();
    FrameLoop::RunSeconds(0.4f); // out of step with the one-second tick
    breakUI->Show();
    ASSERT_TRUE(PanelOpen());
    FrameLoop::Run(1);
    ASSERT_EQ(OnScreen(), "Interstitial");
    // Holds the moment the interstitial closed, where the countdown begins again. The 10 to 11
    // seconds checked below are counted from here, not from Show.
    const double opened = UntilTheInterstitialCloses();
    EXPECT_FALSE(CloseWorks());
    EXPECT_EQ(Label(), "10"); // the break's native step restarted the countdown
    // Stays at -1 if the button never works within 15 s, and the lower bound below then fails.
    double works = -1;
    while (works < 0 && engine::Time::timeAsDouble() - opened < 15) {
        FrameLoop::Run(1);
        if (CloseWorks()) {
            works = engine::Time::timeAsDouble() - opened;
        } else {
            // The label may not promise a close while the button still refuses one.
            EXPECT_NE(Label(), "Close");
        }
    }
    EXPECT_GE(works, 10.0);
    EXPECT_LT(works, 11.0);
    EXPECT_EQ(Label(), "Close");
    EXPECT_EQ(OnScreen(), ""); // the interstitial closed itself long ago
    EXPECT_TRUE(PanelOpen());

    breakUI->btnCountDown->Press();
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(ads->IsDurationInterstitialPass());
    // With an ad ready again, only the cooldown is left to explain why the second Show is refused.
    FrameLoop::RunSeconds(1.0f); // the closed interstitial was reloaded
    ASSERT_TRUE(ads->IsAdReady(AdType::Interstitial));
    breakUI->Show();
    EXPECT_FALSE(PanelOpen());
}

// With families mode on, the configured countdown is capped at five seconds: 10 becomes 5, while 3
// is already shorter and stays 3. With it off, 10 stays 10. Each window is one second wide,
// because the countdown moves in one-second ticks that need not line up with the ad's close.
struct FamiliesCase {
    const char* name;
    bool families;
    int countDown;
    double from, to; // seconds after the interstitial closed
};
class GameTimeBreakFamilies : public GameTimeBreak, public ::testing::WithParamInterface<FamiliesCase> {};

TEST_P(GameTimeBreakFamilies, FamiliesModeLetsTheBreakCloseWithinFiveSeconds) {
    const FamiliesCase& c = GetParam();
    // Replaces the false from SetUp, and is set together with the countdown before Build so that
    // the whole start-up runs under the row's values.
    services::FamiliesMode::defaultOn = c.families;
    GameConfig::CountDownTime = c.countDown;
    Build();
    PastTheCooldown();
    breakUI->Show();
    ASSERT_TRUE(PanelOpen());
    FrameLoop::Run(1);
    const double closed = UntilTheInterstitialCloses();
    double works = -1;
    while (works < 0 && engine::Time::timeAsDouble() - closed < 15) {
        FrameLoop::Run(1);
        if (CloseWorks()) works = engine::Time::timeAsDouble() - closed;
    }
    EXPECT_GE(works, c.from);
    EXPECT_LT(works, c.to);
}

INSTANTIATE_TEST_SUITE_P(Table, GameTimeBreakFamilies,
                         ::testing::Values(FamiliesCase{"OnCapsTen", true, 10, 5.0, 6.0},
                                           FamiliesCase{"OnKeepsThree", true, 3, 3.0, 4.0},
                                           FamiliesCase{"OffWaitsTen", false, 10, 10.0, 11.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameTimeBreak, ATapOnTheCloseButtonDuringTheCountdownDoesNothing) {
    Build();
    PastTheCooldown();
    breakUI->Show();
    // The ad takes about two of these seconds, so the press comes roughly one second into the
    // restarted countdown.
    FrameLoop::RunSeconds(3.0f);
    breakUI->btnCountDown->Press();
    EXPECT_TRUE(PanelOpen());
}

struct HugeCase {
    const char* name;
    // Kept as text because it is pasted unquoted into the JSON as a number, which lets a row send
    // 99999999999, more than an int can hold.
    const char* server; ///< the remote value, or null to set GameConfig directly
    long long direct;
    // An upper bound, not the exact moment: the button must work by then, and may have worked
    // sooner.
    float closableWithin;
};

class GameTimeBreakHugeCountdown : public GameTimeBreak, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(GameTimeBreakHugeCountdown, TheBreakCanAlwaysBeClosed) {
    const HugeCase& c = GetParam();
    if (c.server) {
        // The file must exist before the manager is created, since its start leads to the fetch
        // that reads it.
        out.Write("server.json", std::string(R"({"CountDownTime": )") + c.server + "}");
        services::FirebaseManager::Instance();
    }
    Build();
    if (c.server) {
        FrameLoop::RunSeconds(2.0f); // the analytics client, then the fetch and activation
        // Without this check a fetch that never happened would go unnoticed: the default countdown
        // of 10 also ends within the 11 s these rows allow.
        ASSERT_TRUE(services::FirebaseManager::Instance()->IsRemoteConfigFetched());
    } else {
        // Both direct values, 2000000000 and -3, fit an int, so the cast changes neither. This
        // path skips the remote config, so the break itself has to cope with the number: the huge
        // one must end within 61.1 s, the negative one within 1.1 s.
        GameConfig::CountDownTime = static_cast<int>(c.direct);
    }
    PastTheCooldown();
    breakUI->Show();
    ASSERT_TRUE(PanelOpen());
    FrameLoop::Run(1);
    UntilTheInterstitialCloses();
    FrameLoop::RunSeconds(c.closableWithin);
    EXPECT_TRUE(CloseWorks());
    EXPECT_EQ(Label(), "Close");
    breakUI->btnCountDown->Press();
    EXPECT_FALSE(PanelOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameTimeBreakHugeCountdown,
    ::testing::Values(HugeCase{"RemoteHuge", "2000000000", 0, 11.0f},
                      HugeCase{"RemoteBeyondInt", "99999999999", 0, 11.0f},
                      HugeCase{"RemoteNegative", "-5", 0, 11.0f},
                      HugeCase{"SetDirectlyHuge", nullptr, 2000000000, 61.1f},
                      HugeCase{"SetDirectlyNegative", nullptr, -3, 1.1f}),
    [](const ::testing::TestParamInfo<HugeCase>& row) { return std::string(row.param.name); });

// CountdownTimer ----------------------------------------------------------------

TEST(GameCountdownTimer, CountsDownInWholeSecondsThenOffersTheCloseControl) {
    engine::World world;
    engine::LogCapture log;
    world.BeginBatch();
    engine::GameObject* root = engine::GameObject::Create("Timer");
    // Inactive while it is being wired, so that the countdown begins with SetActive in the loop
    // and each round starts from the same point.
    root->SetActive(false);
    auto* timer = root->AddComponent<CountdownTimer>();
    auto* text = engine::RectTransform::CreateObject("Text", root->transform())->AddComponent<engine::ui::Text>();
    engine::GameObject* close = engine::GameObject::Create("Close", root->transform());
    timer->countdownText = text;
    timer->btnClose = close;
    world.EndBatch();

    for (int round = 0; round < 2; ++round) { // enabling again starts over
        SCOPED_TRACE(round);
        root->SetActive(true);
        EXPECT_FALSE(close->activeSelf());
        // The first pass checks the label before any frame has run, so enabling the object must
        // already write 5. Each later pass comes one second on, and the loop ends with five
        // seconds gone.
        for (int left = 5; left >= 1; --left) {
            EXPECT_EQ(text->text, "Skip Ad in " + std::to_string(left));
            EXPECT_TRUE(text->gameObject()->activeSelf());
            EXPECT_FALSE(close->activeSelf());
            FrameLoop::RunSeconds(1.0f);
        }
        // One more frame, so that the end does not hang on rounding in the sum of five seconds of
        // frame times.
        FrameLoop::Run(1);
        EXPECT_TRUE(close->activeSelf());
        EXPECT_FALSE(text->gameObject()->activeSelf());
        // The capture spans both rounds, so the count grows by one per round; a timer that
        // finished twice would show up here.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Countdown Finished!"), round + 1);
        root->SetActive(false);
    }
}

TEST(GameCountdownTimer, AFractionalTimeIsShownRoundedUp) {
    engine::World world;
    world.BeginBatch();
    engine::GameObject* root = engine::GameObject::Create("Timer");
    auto* timer = root->AddComponent<CountdownTimer>();
    // Must be set before EndBatch, as the object is active and starts there. The label is the time
    // left rounded up: 2.5 shows 3, 1.5 shows 2 and 0.5 shows 1, so it never reads 0 while time
    // remains.
    timer->countdownTime = 2.5f;
    auto* text = engine::RectTransform::CreateObject("Text", root->transform())->AddComponent<engine::ui::Text>();
    timer->countdownText = text;
    world.EndBatch();
    EXPECT_EQ(text->text, "Skip Ad in 3");
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(text->text, "Skip Ad in 2");
    FrameLoop::RunSeconds(1.0f);
    EXPECT_EQ(text->text, "Skip Ad in 1");
    FrameLoop::RunSeconds(1.0f);
    EXPECT_FALSE(text->gameObject()->activeSelf());
}

// The shipped game ------------------------------------------------------------

using testsupport::DumpObject;

/// The test room in the whole game: past the cooldown that the opening ad's
/// close started, a drag opens the persistent scene's break panel under its
/// interstitial; the close button takes it away once the countdown is over.
TEST(GameTimeBreakRun, ADragPastTheCooldownOpensTheBreakAndItsButtonClosesIt) {
    testsupport::TempDir out;
    const std::string panel = "DontDestroyOnLoad:/UIController/TimeBreak/Panel";
    // The long wait has to outlast the ad's 2 s and a countdown of up to 11 s. That makes 13 at
    // most, and 13.5 leaves half a second to spare before the second tap.
    json steps = json::array({
        json{{"wait", 38.0}},
        json{{"drag", {{"from", "TestRoom:/Shelf/Cup/Touch"}, {"to", "TestRoom:/Receivers/Pusher"}, {"seconds", 0.5}}}},
        json{{"wait", 0.25}},
        json{{"dump", out / "open.json"}},
        json{{"tap", panel + "/Card/CloseButton"}}, // too early: nothing
        json{{"wait", 13.5}}, // the interstitial's 2 s, then the countdown again
        json{{"dump", out / "counted.json"}},
        json{{"tap", panel + "/Card/CloseButton"}},
        json{{"wait", 0.5}},
    });
    ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set scene=TestRoom", steps.dump()))
        << testsupport::ReadFile(out / "run.log");
    const std::string data = out / "data";

    const json open = json::parse(testsupport::ReadFile(out / "open.json"));
    ASSERT_TRUE(DumpObject(open, panel));
    EXPECT_EQ((*DumpObject(open, panel))["active"], true);
    EXPECT_EQ(DumpObject(open, "DontDestroyOnLoad:/AdsOverlay/FullScreen")->at("active"), true);
    // The ad has gone but the panel is still there: the end of the countdown only enables the
    // button, and the break stays until it is tapped.
    const json counted = json::parse(testsupport::ReadFile(out / "counted.json"));
    EXPECT_EQ((*DumpObject(counted, panel))["active"], true);
    EXPECT_EQ(DumpObject(counted, "DontDestroyOnLoad:/AdsOverlay/FullScreen")->at("active"), false);
    // No step above asks for this dump; it comes with the run and shows the state after the second
    // tap.
    const json end = json::parse(testsupport::ReadFile(out / "end.json"));
    EXPECT_EQ((*DumpObject(end, panel))["active"], false);

    // Each matching event adds one, as the comparison's true converts to 1. Exactly one is
    // expected, so neither tap may bring up a second break.
    int breakShows = 0;
    std::ifstream events(data + "/events.jsonl");
    for (std::string line; std::getline(events, line);)
        if (!line.empty()) breakShows += json::parse(line)["event"] == "ad_interstitial_break_show";
    EXPECT_EQ(breakShows, 1);
}

} // namespace
