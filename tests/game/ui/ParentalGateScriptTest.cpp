/*
 * Reads the scene dumps and the event log of one scripted run and checks the gate at each stage:
 * hinted at, opened, passed, opened again and closed twice. The dumps are taken in the order of
 * the script's actions, and the script's taps fit just the colour and tap count that this run
 * draws.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"
#include "tests/game/ui/PopupDumps.h"

using nlohmann::json;
using gametest::Active;
using gametest::Fields;

namespace {

// A named array, since a string literal cannot be a template argument.
constexpr char GateWalk[] = "ParentalGateSettings.json";
using ParentalGateScript = gametest::PlaySceneRun<GateWalk>;

constexpr char GatePath[] = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate";

TEST_F(ParentalGateScript, AShortTapHintsAHoldOpensTheGateThreeRightTapsPassItAndATapOffTheLocksClosesIt) {
    const json hint = Dump("gate-hint.json");
    EXPECT_TRUE(Active(hint, "PlayScene:/HUD/SettingsButton/Hint"));
    EXPECT_FALSE(Active(hint, GatePath)) << "a short tap must not open the gate";

    const json open = Dump("gate-open.json");
    ASSERT_TRUE(Active(open, GatePath));
    const json& gate = Fields(open, GatePath, "ParentalGate");
    EXPECT_EQ(gate["parentalGateReason"], "ParentalControl");
    // The script taps the lock this run draws; a change in the draws shows here first.
    ASSERT_EQ(gate["selectedColor"], "Yellow") << "update the script's taps to the new challenge";
    ASSERT_EQ(gate["originalRemainingTaps"], 3) << "update the script's taps to the new challenge";

    const json passed = Dump("gate-passed.json");
    EXPECT_FALSE(Active(passed, GatePath));
    // The dump keeps the fields of an inactive gate, so the result can be read after it has
    // closed.
    EXPECT_TRUE(Fields(passed, GatePath, "ParentalGate")["parentalGateSuccees"].get<bool>());
    EXPECT_TRUE(Active(passed, "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalControl"));

    // A tap beside the card, or on it but off the locks, closes the gate as its close button would.
    EXPECT_TRUE(Active(Dump("gate-again.json"), GatePath));
    // The flag was true in the earlier dump, so false here also shows that opening the gate again
    // resets it.
    for (const char* file : {"gate-outside.json", "gate-card.json"}) {
        SCOPED_TRACE(file);
        const json closed = Dump(file);
        EXPECT_FALSE(Active(closed, GatePath));
        EXPECT_FALSE(Fields(closed, GatePath, "ParentalGate")["parentalGateSuccees"].get<bool>());
    }

    std::istringstream events(testsupport::ReadFile(out->path / "data" / "engine_events.jsonl"));
    std::vector<std::string> gateEvents;
    for (std::string line; std::getline(events, line);) {
        const json record = json::parse(line);
        const std::string name = record["event"];
        // A match at position 0 is a prefix test: a name such as ParentalControl_SoundButton is
        // passed over.
        if (name.rfind("ParentalGate", 0) != 0) continue;
        EXPECT_EQ(record["data"]["GateReason"], "ParentalControl");
        gateEvents.push_back(name);
    }
    // Opening the gate and the short tap add no entry of their own.
    EXPECT_EQ(gateEvents, (std::vector<std::string>{"ParentalGateSuccess", "ParentalGateClosedByUser", "ParentalGateClosedByUser"}));
}

} // namespace
