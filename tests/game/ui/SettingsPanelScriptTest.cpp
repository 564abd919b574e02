/*
 * Follows one scripted visit to the settings through the dumps taken on the way: at the gate, with
 * the panel open, after the switches and the language have changed, and after closing. Each stage
 * is compared with what the taps before it should have done. The saved preferences are read last,
 * to see that a switch outlives the panel.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"
#include "tests/game/ui/PopupDumps.h"

using nlohmann::json;
using gametest::Active;
using gametest::Fields;

namespace {

constexpr char SettingsWalk[] = "SettingsPanel.json";
using SettingsPanelScript = gametest::PlaySceneRun<SettingsWalk>;

constexpr char Panel[] = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalControl";

// Fields gives an empty object for an absent path or component, so a wrong path shows up as
// "<missing>" in the failed comparison and not as an exception.
std::string Text(const json& dump, const std::string& path) {
    const json& text = Fields(dump, path, "Text");
    return text.contains("text") ? text["text"].get<std::string>() : std::string("<missing>");
}

TEST_F(SettingsPanelScript, APassedGateOpensThePanelWhereMusicSwitchesOffTapToGrabOnAndTheLanguageChangesEveryText) {
    const json gate = Dump("settings-gate.json");
    // The walk's taps are fixed and fit only a Yellow challenge. With another colour the panel
    // would not open, so the case stops here with a hint.
    ASSERT_EQ(Fields(gate, "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate", "ParentalGate")["selectedColor"],
              "Yellow")
        << "update the script's taps to the new challenge";
    EXPECT_FALSE(Active(gate, Panel)) << "the panel waits for the gate";

    const json open = Dump("settings-open.json");
    ASSERT_TRUE(Active(open, Panel));
    EXPECT_EQ(Text(open, std::string(Panel) + "/Title"), "Settings");
    EXPECT_EQ(Text(open, std::string(Panel) + "/LanguageButton/Label"), "English");
    const std::string knob = std::string(Panel) + "/TapToGrab/Switch/Knob";
    // The knob's horizontal place stands for the switch: -25 is off, and 25 is on in the later
    // dump.
    EXPECT_EQ(Fields(open, knob, "RectTransform")["anchoredPosition"][0], -25.0) << "tap-to-grab starts off";

    const json spanish = Dump("settings-spanish.json");
    EXPECT_FALSE(Fields(spanish, "DontDestroyOnLoad:/Kits/SoundKit", "SoundKit")["actualMusicPreference"]
                     .get<bool>());
    EXPECT_TRUE(Fields(spanish, "DontDestroyOnLoad:/Kits/SoundKit", "SoundKit")["actualSoundPreference"]
                    .get<bool>());
    // Paths are relative to the panel and are joined to Panel in the loop below.
    const struct {
        const char* path;
        const char* text;
    } texts[] = {
        {"/Title", "Ajustes"},          {"/Sound/Label", "Sonido"},          {"/Music/Label", "Música"},
        {"/LanguageButton/Label", "Español"}, {"/RateButton/Label", "Valóranos"}, {"/ContactButton/Label", "Contacto"},
        {"/NewsletterButton/Label", "Boletín"}, {"/Follow", "Síguenos"}, {"/TapToGrab/Label", "Tocar y llevar"},
        {"/ChildLock/Label", "Bloqueo infantil"},
    };
    EXPECT_EQ(Fields(spanish, knob, "RectTransform")["anchoredPosition"][0], 25.0) << "switched on by its tap";
    for (const auto& t : texts) {
        SCOPED_TRACE(t.path);
        EXPECT_EQ(Text(spanish, std::string(Panel) + t.path), t.text);
    }

    EXPECT_FALSE(Active(Dump("settings-closed.json"), Panel));
    // Read from the run's data folder, not from a dump, so this covers what was written to disk; 1
    // is the stored form of on.
    const json prefs = json::parse(testsupport::ReadFile(*out / "data/prefs.json"));
    EXPECT_EQ(prefs["TapToGrab"]["value"], 1) << "the grown-up's choice is kept";
}

} // namespace
