/*
 * Drives a NetworkPopupManager through simulated time and checks when its panel appears, grows,
 * shrinks and goes as the reported reachability changes. Start() builds the popup and notes the
 * clock, and At() steps frames up to an offset from that moment, so the numbers in the tests are
 * seconds on the popup's own timeline. The captured log shows whether the checking routine ran,
 * which the panel alone cannot tell. The last test runs the game binary from a step script and
 * compares its state dumps instead.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/NetworkPopupManager.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"
#include "services/sdk/LocalAdsSdk.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using engine::Application;
using engine::FrameLoop;
using engine::LogLevel;
using engine::NetworkReachability;
using nlohmann::json;

namespace {

class GameNetworkPopup : public ::testing::Test {
protected:
    // Runs after the members are built, so `world` already exists here. The data folder is set
    // after the Application reset, so the reset cannot undo it.
    void SetUp() override {
        Application::ResetForTests();
        Application::SetDataDir(out.path);
        services::GameConfig::ResetForTests();
        services::FirebaseManager::ResetForTests();
    }
    // IsRequireInternet and the reachability are static state: a value set by one test would
    // otherwise reach the next.
    void TearDown() override {
        Application::ResetForTests();
        services::GameConfig::ResetForTests();
    }

    // Call it after choosing the starting reachability and config. Both references are assigned
    // before the batch ends and before the first frame runs. The clock is read after that frame,
    // so offset 0 is one frame into the popup's life.
    void Start() {
        world.BeginBatch();
        engine::GameObject* root = engine::RectTransform::CreateObject("NetworkPopup");
        popup = root->AddComponent<NetworkPopupManager>();
        panel = engine::RectTransform::CreateObject("Popup", root->transform());
        button = engine::RectTransform::CreateObject("Settings", panel->transform())->AddComponent<engine::ui::Button>();
        popup->popupPanel = panel;
        popup->okButton = button;
        world.EndBatch();
        FrameLoop::Run(1);
        started = engine::Time::timeAsDouble();
    }
    static void Offline() { Application::SetInternetReachability(NetworkReachability::NotReachable); }
    static void Online() { Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork); }
    /// Runs until `seconds` after the popup started.
    void At(double seconds) const {
        while (engine::Time::timeAsDouble() - started < seconds - 1e-6) FrameLoop::Run(1);
    }
    float Scale() const { return panel->transform()->localScale().x; }
    bool Shown() const { return panel->activeSelf(); }

    testsupport::TempDir out;
    engine::World world;
    engine::LogCapture log;
    NetworkPopupManager* popup = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* button = nullptr;
    double started = 0;
};

TEST_F(GameNetworkPopup, OfflineAtTheStartItGrowsInAtTheFirstCheckAndGoesWhenTheNetworkReturns) {
    Offline();
    Start();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "CheckNetworkRoutine started"));
    // 1.95 and 2.05 bracket the first check at 2 s: being offline from the start shows nothing
    // before it.
    At(1.95);
    EXPECT_FALSE(Shown());
    At(2.05);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ShowPopup called"));
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    At(2.3);
    EXPECT_GT(Scale(), 1.0f) << "OutBack overshoots before it settles";
    At(2.5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Queued: the analytics client sees no network either.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "internet_show_popup"));

    // Nothing reacts at 2.5 s, when the network returns. The next check, at 4 s, hides the popup,
    // and by 4.45 s the shrink has ended and switched the panel off.
    Online();
    At(4.05);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HidePopup called"));
    At(4.45);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

// The outage lasts from 2.5 to 3.5 s, between the checks at 2 and 4 s. Reachability is sampled at
// the checks only, so neither of them sees it.
TEST_F(GameNetworkPopup, AConnectionLostAndBackWithinOneIntervalChangesNothing) {
    Start();
    At(2.5);
    Offline();
    At(3.5);
    Online();
    At(8.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "ShowPopup called"));
}

TEST_F(GameNetworkPopup, BackWhileGrowingItShrinksFromWhereItWas) {
    Offline();
    Start();
    // The first wait began in Start() with the old interval, so the first check stays at 2 s and
    // only the later ones come closer together.
    popup->checkInterval = 0.2f; // read before every wait: checks at 2, 2.2 s
    At(2.1);
    ASSERT_TRUE(Shown());
    Online();
    // Just ahead of the check at 2.2 s, so the scale noted here is still the growing one although
    // the network is already back.
    At(2.18);
    const float grown = Scale();
    ASSERT_GT(grown, 0.0f);
    ASSERT_NE(grown, 1.0f) << "still growing (OutBack passes 1 on its way)";
    At(2.22);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HidePopup called"));
    EXPECT_NEAR(Scale(), grown, 0.1f) << "the show tween is killed where it is, not finished";
    At(2.55);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

// The flag is read when the popup starts. Raising it afterwards starts no routine, even over 10 s,
// enough for several 2 s intervals.
TEST_F(GameNetworkPopup, NotRequiredAtTheStartMeansNoChecksForTheRun) {
    services::GameConfig::IsRequireInternet = false;
    Offline();
    Start();
    services::GameConfig::IsRequireInternet = true; // a later remote value
    At(10.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "CheckNetworkRoutine started"));
}

TEST_F(GameNetworkPopup, TheSettingsButtonOpensNothingBehindAParentsBack) {
    engine::GameObject* uiObject = engine::RectTransform::CreateObject("UIController");
    auto* ui = uiObject->AddComponent<UIController>();
    engine::GameObject* gateObject = engine::RectTransform::CreateObject("ParentalGate", uiObject->transform());
    gateObject->AddComponent<engine::CanvasGroup>();
    auto* gate = gateObject->AddComponent<ParentalGate>();
    // The gate starts switched off, so finding it active later proves that the button opened it.
    gateObject->SetActive(false);
    ui->parentalGate = gate;
    Offline();
    Start();
    At(2.5);
    // Searches the whole log of the test, which is not cleared in between, so the negative checks
    // have to come before the gate is passed.
    const auto opened = [&] { return log.Contains(LogLevel::Info, ">>OpenSystemSettings called"); };

    button->Press();
    At(3.0);
    ASSERT_TRUE(gateObject->activeSelf()) << "the button asks a grown-up first";
    EXPECT_EQ(gate->parentalGateReason(), NetworkPopupManager::GateReason);
    // Picks a colour sure to differ from the asked one: Green if that is Pink, otherwise Pink.
    const std::string wrong = gate->selectedColor() == "Pink" ? "Green" : "Pink";
    gate->OnLockTap(wrong);
    gate->OnCloseButtonTap();
    At(4.0);
    EXPECT_FALSE(opened()) << "a closed gate opens nothing";
    EXPECT_FALSE(std::filesystem::exists(out / "links.jsonl"));

    button->Press();
    At(4.5);
    ASSERT_TRUE(gateObject->activeSelf());
    // The count is read once, before the first tap, and then run down locally, so the loop does
    // not depend on how the gate updates its own.
    for (int taps = gate->remainingTaps(); taps > 0; --taps) gate->OnLockTap(gate->selectedColor());
    EXPECT_FALSE(opened()) << "the action waits for the gate to close";
    At(5.5);
    EXPECT_TRUE(opened()) << "a passed gate opens the settings";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The Wi-Fi settings could not be opened"));
    // Reachability is still NotReachable, so neither the button nor the gate may have hidden the
    // panel.
    EXPECT_TRUE(Shown()) << "only the network takes the popup away";
}

// Calls the method directly, past the button and the gate, so neither a UIController nor an
// offline state is needed.
TEST_F(GameNetworkPopup, OpeningTheSettingsWhereThereAreNoneIsLoggedNotThrown) {
    Start();
    EXPECT_NO_THROW(popup->OpenSystemSettings());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[NetworkPopupManager] The Wi-Fi settings could not be opened"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ">>OpenSystemSettings called"));
}

TEST_F(GameNetworkPopup, TheAppStateIsLoggedWhileInternetIsRequired) {
    Start();
    // No frame runs between the notification and the check, so the line has to be logged inside
    // NotifyAppState itself.
    services::sdk::LocalAdsSdk::Current()->NotifyAppState(services::sdk::AppState::Background);
    EXPECT_TRUE(log.Contains(LogLevel::Info, ">>>>>>>>>>>AppState: Background"));
}

using testsupport::DumpObject;

/// The whole game: the popup covers the screen while `reachability` is
/// none and goes by itself when it is back.
TEST(GameNetworkPopupRun, ThePopupFollowsReachabilityToggledMidRun) {
    // Each 2.5 s wait outlasts a 2 s check interval plus the shrink, which the first test sees
    // finished 0.45 s after its check: 2.45 s at worst, wherever in the interval the toggle falls.
    testsupport::TempDir out;
    const std::string popup = "DontDestroyOnLoad:/NetworkPopup/Popup";
    json steps = json::array({
        json{{"wait", 12.0}}, // the loading screen, then the persistent scene
        json{{"dump", out / "online.json"}},
        json{{"set", {{"reachability", "none"}}}},
        json{{"wait", 2.5}},
        json{{"dump", out / "offline.json"}},
        json{{"set", {{"reachability", "lan"}}}},
        json{{"wait", 2.5}},
        json{{"dump", out / "back.json"}},
    });
    ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "", steps.dump()))
        << testsupport::ReadFile(out / "run.log");
    for (const auto& [file, shown] : {std::pair{"online.json", false}, {"offline.json", true}, {"back.json", false}}) {
        SCOPED_TRACE(file);
        const json dump = json::parse(testsupport::ReadFile(out / file));
        const json* object = DumpObject(dump, popup);
        ASSERT_TRUE(object);
        EXPECT_EQ((*object)["active"], shown);
    }
}

} // namespace
