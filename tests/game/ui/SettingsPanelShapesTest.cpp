/*
 * Opens the settings panel at three landscape screen shapes and checks its layout and colours from
 * the dumps. The suite setup plays the same script once for each shape and keeps the parsed dumps
 * in a shared list, which the cases only read. Screen rectangles are worked out from each object's
 * dumped centre, its size and the canvas scale, then compared with the screen, the panel and each
 * other. The colour case uses the first shape alone and measures contrast by luminance.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

constexpr char Panel[] = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalControl";
constexpr char PortraitPanel[] = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalControlPortrait";
constexpr char Gate[] = "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate";

/// The settings button held, the gate passed (its challenge is the same at
/// every shape for the same seed), the panel dumped once it stands still.
constexpr const char* Steps = R"([
  {"wait": 8.0},
  {"down": "PlayScene:/HUD/SettingsButton"},
  {"wait": 1.6},
  {"up": "PlayScene:/HUD/SettingsButton"},
  {"wait": 0.6},
  {"dump": "GATE"},
  {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate/Locks/Pink"},
  {"wait": 0.4},
  {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate/Locks/Pink"},
  {"wait": 0.4},
  {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate/Locks/Pink"},
  {"wait": 0.4},
  {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/ParentalGate/Locks/Pink"},
  {"wait": 1.2},
  {"dump": "OPEN"}
])";

// One shape's result. When ran is false, gate and open stay null and only log is of use, so a case
// must assert ran before it reads a dump.
struct ShapeRun {
    std::string screen;
    float width, height;
    bool ran = false;
    std::string log;
    json gate, open;
};

struct Box {
    float x0, y0, x1, y1;
    // Touching the outer edge still counts as inside.
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    // The comparisons are strict, so boxes that only share an edge do not overlap: one from 0 to
    // 10 and one from 10 to 20 are apart.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// The landscape screens from 4:3 to 21:9, each played once for the suite.
class SettingsPanelShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs = new std::vector<ShapeRun>{{"1920x1080", 1920, 1080}, {"1440x1080", 1440, 1080}, {"2520x1080", 2520, 1080}};
        for (ShapeRun& run : *runs) {
            testsupport::TempDir dir;
            std::string script = Steps;
            // The search minds upper and lower case, so the marker GATE is found and not the
            // "Gate" in the object paths of the steps.
            script.replace(script.find("GATE"), 4, dir / "gate.json");
            script.replace(script.find("OPEN"), 4, dir / "open.json");
            run.ran = testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR, "--set scene=PlayScene --set screen=" + run.screen,
                                            script);
            run.log = testsupport::ReadFile(dir / "run.log");
            // A run that failed may have left no dumps to parse; its log is already kept for the
            // assertion message.
            if (!run.ran) continue;
            run.gate = json::parse(testsupport::ReadFile(dir / "gate.json"));
            run.open = json::parse(testsupport::ReadFile(dir / "open.json"));
        }
    }
    static void TearDownTestSuite() {
        delete runs;
        runs = nullptr;
    }

    /// An object's rectangle on screen: its centre and its size at the popup canvas's scale.
    static Box BoxOf(const json& dump, const json& object) {
        // The dump must hold the popup canvas, and the object must have a RectTransform and a
        // screen position, since none of them is checked here.
        const json* canvas = testsupport::FindObject(dump, "DontDestroyOnLoad:/UIController/PopupCanvas");
        const float scale = (*testsupport::FindComponent(*canvas, "Canvas"))["fields"]["scaleFactor"].get<float>();
        const json& size = (*testsupport::FindComponent(object, "RectTransform"))["fields"]["sizeDelta"];
        const float x = object["screen"][0].get<float>(), y = object["screen"][1].get<float>();
        // Half sizes in pixels: a sizeDelta of 200 by 100 at scale 0.5 gives 50 and 25, so a
        // centre at 300, 400 spans 250 to 350 across and 375 to 425 down the second axis.
        const float hw = size[0].get<float>() * scale / 2, hh = size[1].get<float>() * scale / 2;
        return {x - hw, y - hh, x + hw, y + hh};
    }

    static inline std::vector<ShapeRun>* runs = nullptr;
};

TEST_F(SettingsPanelShapes, TheLandscapePanelOpensWhollyOnScreenWithEveryButtonAndLabelInsideItAndApart) {
    for (const ShapeRun& run : *runs) {
        SCOPED_TRACE(run.screen);
        ASSERT_TRUE(run.ran) << run.log;
        // The script taps Pink exactly four times, so both the colour and the count of the
        // challenge have to match before the open panel can be judged.
        ASSERT_EQ(testsupport::FieldsOf(run.gate, Gate, "ParentalGate")["selectedColor"], "Pink")
            << "update the taps to the new challenge";
        ASSERT_EQ(testsupport::FieldsOf(run.gate, Gate, "ParentalGate")["remainingTaps"], 4)
            << "update the taps to the new challenge";
        ASSERT_TRUE(testsupport::IsActive(run.open, Panel));
        EXPECT_FALSE(testsupport::IsActive(run.open, PortraitPanel)) << "a landscape screen shows the landscape panel";

        const Box panel = BoxOf(run.open, *testsupport::FindObject(run.open, Panel));
        // Scales with the screen height: 20 px at a height of 1080.
        const float margin = 20 * run.height / 1080;
        EXPECT_GT(panel.x1 - panel.x0, panel.y1 - panel.y0) << "wider than tall";
        EXPECT_TRUE(panel.Inside({margin, margin, run.width - margin, run.height - margin}))
            << panel.x0 << "," << panel.y0 << " – " << panel.x1 << "," << panel.y1;

        // Buttons and the labels placed on their own (not stretched over a button).
        std::vector<std::pair<std::string, Box>> parts;
        int buttons = 0;
        for (const auto& scene : run.open["scenes"])
            for (const auto& o : scene["objects"]) {
                const std::string path = o["path"];
                // The slash after the panel's path matters: it leaves out the panel itself, which
                // would overlap all its parts, and the portrait panel, whose path begins with the
                // same letters.
                if (path.rfind(std::string(Panel) + "/", 0) != 0 || !o["active"].get<bool>()) continue;
                const bool button = testsupport::FindComponent(o, "Button") != nullptr;
                const json* rect = testsupport::FindComponent(o, "RectTransform");
                // A label stretched over its button has no width of its own in sizeDelta; counted
                // as a part, it would be reported as lying over that button.
                const bool placedText = testsupport::FindComponent(o, "Text") && rect &&
                                        (*rect)["fields"]["sizeDelta"][0].get<float>() > 0;
                if (!button && !placedText) continue;
                const Box box = BoxOf(run.open, o);
                SCOPED_TRACE(path);
                EXPECT_TRUE(box.Inside(panel));
                if (button) {
                    ++buttons;
                    // A grown-up's fingertip: no button thinner than 75 px of a 1080 px
                    // screen (the popups shrink to 0.87 of their size at 4:3).
                    EXPECT_GE(std::min(box.x1 - box.x0, box.y1 - box.y0), 75 * run.height / 1080);
                }
                parts.emplace_back(path, box);
            }
        // Close, four switches, language, rate, contact, newsletter and three social pages at least.
        EXPECT_GE(buttons, 12);
        for (const char* name : {"/CloseButton", "/Sound/Switch", "/Music/Switch", "/FamiliesMode/Switch",
                                 "/ChildLock/Switch", "/LanguageButton", "/RateButton", "/ContactButton",
                                 "/NewsletterButton", "/FacebookButton", "/TwitterButton", "/YoutubeButton"})
            EXPECT_TRUE(testsupport::IsActive(run.open, std::string(Panel) + name)) << name;
        // Starting j after i compares each pair once and never a part with itself.
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " over " << parts[j].first;
    }
}

/// Relative luminance of a dumped colour laid over an opaque one.
float Luminance(const json& colour, const json& under) {
    // Blends the channel with the colour below by alpha first, then turns the sRGB value into
    // linear light. White at alpha 0.5 over black becomes 0.5, which gives about 0.214. The alpha
    // of the lower colour is not read, so it has to be opaque.
    const auto channel = [&](int i) {
        const float a = colour[3].get<float>();
        const float c = colour[i].get<float>() * a + under[i].get<float>() * (1 - a);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(0) + 0.7152f * channel(1) + 0.0722f * channel(2);
}
// The lighter value always goes on top, so the order of arguments does not matter: equal colours
// give 1, black and white give 21.
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

TEST_F(SettingsPanelShapes, AnOffSwitchReadsAgainstThePanelAndItsKnob) {
    // Takes the 1920x1080 run, the first in the list.
    const ShapeRun& run = (*runs)[0];
    ASSERT_TRUE(run.ran) << run.log;
    // The runs keep families mode off: its switch shows the off colours.
    const json panelColour = testsupport::FieldsOf(run.open, Panel, "Image")["color"];
    const std::string off = std::string(Panel) + "/FamiliesMode/Switch";
    const float track = Luminance(testsupport::FieldsOf(run.open, off, "Image")["color"], panelColour);
    const float knob = Luminance(testsupport::FieldsOf(run.open, off + "/Knob", "Image")["color"], panelColour);
    // Laying the panel's colour over itself gives the same colour whatever its alpha, so this is
    // simply the panel's own luminance.
    EXPECT_GE(Contrast(track, Luminance(panelColour, panelColour)), 1.5f) << "the off track against the panel";
    EXPECT_GE(Contrast(track, knob), 1.5f) << "the knob against the off track";
}

} // namespace
