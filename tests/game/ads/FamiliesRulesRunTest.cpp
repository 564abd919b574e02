/*
 * Runs the built game through scripted taps, keys and drags, with families mode on and then off,
 * and judges it by the ad records and the screen dump it leaves behind. Each run writes to its own
 * temporary folder, so the records belong to that run alone. The run with the mode off is the
 * control: it shows that the same steps do bring ads, without which an empty result under families
 * mode would prove nothing.
 */
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

const std::string Popups = "DontDestroyOnLoad:/UIController/PopupCanvas/";

// The file holds one JSON object per line. A line that doesn't parse throws and so fails the test.
std::vector<json> AdRecords(const testsupport::TempDir& out) {
    std::vector<json> records;
    std::istringstream lines(testsupport::ReadFile(out / "data/ads.jsonl"));
    for (std::string line; std::getline(lines, line);) records.push_back(json::parse(line));
    return records;
}

/// Full-screen ads shown after the opening one, from the local ads SDK's records.
std::vector<json> LaterFullScreenShows(const testsupport::TempDir& out) {
    // Anything shown after 10 seconds counts unless it is a banner, so a new full-screen format is
    // caught without being named here.
    std::vector<json> shows;
    for (const json& r : AdRecords(out))
        if (r["kind"] == "show" && r["format"] != "Banner" && r["time"].get<double>() > 10.0) shows.push_back(r);
    return shows;
}

// The inner braces are a key and its value, which makes an object with one entry, such as {"wait":
// 0.3}.
json Step(const char* kind, const json& value) { return {{kind, value}}; }

/// A grown-up's own popup opened in the play scene, left open past the
/// interstitial cooldown and closed: families mode answers it with no
/// full-screen ad at all; off, the same flow brings the plain rules' ads.
TEST(FamiliesRulesRun, AGrownUpsOwnPopupBringsNoFullScreenAdInFamiliesMode) {
    // A plain tap on the settings button, then a press held for 1.6 seconds. The flows built on
    // this expect the parental gate to be up at its end.
    const json gateOpened = json::array({Step("tap", "PlayScene:/HUD/SettingsButton"), Step("wait", 0.3),
                                         Step("down", "PlayScene:/HUD/SettingsButton"), Step("wait", 1.6),
                                         Step("up", "PlayScene:/HUD/SettingsButton"), Step("wait", 0.6)});
    json settings = gateOpened, gate = gateOpened;
    // Three taps on the yellow lock pass the gate; the next step then finds the close button of
    // the panel behind it.
    for (int i = 0; i < 3; ++i) {
        settings.push_back(Step("tap", Popups + "ParentalGate/Locks/Yellow"));
        settings.push_back(Step("wait", 0.4));
    }
    settings.push_back(Step("wait", 61.0));
    settings.push_back(Step("tap", Popups + "ParentalControl/CloseButton"));
    gate.push_back(Step("wait", 61.0));
    gate.push_back(Step("tap", Popups + "ParentalGate/CloseButton"));
    // The back key is pressed twice, then the dialog stays open for the same 61 seconds as the
    // other popups before its neutral button, the No, is tapped.
    const json quit = json::array({Step("key", "back"), Step("wait", 1.5), Step("key", "back"), Step("wait", 61.0),
                                   Step("tap", Popups + "InfoWindow/NeutralButton")});
    struct Case {
        const char* what;
        json steps;
    };
    const Case flows[] = {
        {"the settings panel behind a passed gate", settings},
        {"the gate closed by its button", gate},
        {"the quit dialog's No", quit},
    };
    for (const Case& flow : flows)
        for (const bool families : {true, false}) {
            SCOPED_TRACE(std::string(flow.what) + (families ? ", families mode on" : ", off"));
            // Put together anew for each run: 40 seconds of play, the flow, then 3 seconds in
            // which an ad answering the closed popup can reach the records.
            json steps = json::array({Step("wait", 40.0)});
            for (const json& s : flow.steps) steps.push_back(s);
            steps.push_back(Step("wait", 3.0));
            testsupport::TempDir out;
            const std::string settingsLine =
                std::string("--set scene=PlayScene --set families=") + (families ? "on" : "off");
            // A run that fails ends the test here, with the game's log attached, because its
            // records would say nothing about the rules.
            ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, settingsLine, steps.dump()))
                << testsupport::ReadFile(out / "run.log");
            const std::vector<json> shows = LaterFullScreenShows(out);
            if (families)
                EXPECT_TRUE(shows.empty()) << json(shows).dump();
            else
                EXPECT_FALSE(shows.empty()) << "off, the flow answers with an interstitial";
        }
}

/// The break panel after a drag, while its native placements are up: in
/// families mode the native MREC alone (its native banner is not even
/// asked for), off both.
TEST(FamiliesRulesRun, TheBreakPanelPutsOneAdPlacementOnScreenInFamiliesMode) {
    const std::string panel = "DontDestroyOnLoad:/UIController/TimeBreak/Panel";
    for (const bool families : {true, false}) {
        SCOPED_TRACE(families ? "families mode on" : "off");
        testsupport::TempDir out;
        // The dump is taken 3.5 seconds after the drag, while the break panel is still up.
        const json steps = json::array(
            {Step("wait", 38.0),
             Step("drag", {{"from", "TestRoom:/Shelf/Cup/Touch"}, {"to", "TestRoom:/Receivers/Pusher"}, {"seconds", 0.5}}),
             Step("wait", 3.5), Step("dump", out / "panel.json")});
        ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR,
                                          std::string("--set scene=TestRoom --set families=") + (families ? "on" : "off"),
                                          steps.dump()))
            << testsupport::ReadFile(out / "run.log");
        const json dump = json::parse(testsupport::ReadFile(out / "panel.json"));
        // Checked first, since a panel that never opened would show no placements and look like a
        // rule being kept.
        ASSERT_TRUE(testsupport::IsActive(dump, panel)) << "the break panel is up";
        // Counts the active ones among the two native placements: 1 in families mode, 2 without
        // it.
        int placements = 0;
        for (const char* placement : {"/Card/NativeMREC", "/NativeBanner"})
            placements += testsupport::IsActive(dump, panel + placement) ? 1 : 0;
        // The dump only tells what is visible. The requests tell a banner that was loaded and kept
        // hidden from one that was not asked for at all.
        std::vector<std::string> requested;
        for (const json& r : AdRecords(out))
            if (r["kind"] == "request" && r["format"] == "Native") requested.push_back(r["adUnitId"]);
        if (families) {
            EXPECT_EQ(placements, 1);
            EXPECT_TRUE(testsupport::IsActive(dump, panel + "/Card/NativeMREC"));
            EXPECT_EQ(std::count(requested.begin(), requested.end(), "local/native-banner"), 0);
        } else {
            EXPECT_EQ(placements, 2) << "off, the banner sits beside the MREC";
            EXPECT_EQ(std::count(requested.begin(), requested.end(), "local/native-banner"), 1);
        }
    }
}

} // namespace
