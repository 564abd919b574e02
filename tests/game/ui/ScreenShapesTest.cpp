#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

/// The whole game played at one screen shape, from the loading screen to
/// the kitchen with the dock pulled open, dumped on the way.
struct ShapeRun {
    std::string screen;       // --set screen=
    float width, height;      // the game's screen in it (a portrait display letterboxes it)
    bool ran = false;
    std::string log;
    json room, dock;
};

constexpr const char* Steps = R"([
  {"wait": 5.3},
  {"tap": "DontDestroyOnLoad:/AdsOverlay/FullScreen/Close"},
  {"wait": 4.0},
  {"tap": "Menu:/World/Rooms/Room1"},
  {"wait": 7.0},
  {"dump": "room.json"},
  {"tap": "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip/DockButton"},
  {"wait": 1.0},
  {"dump": "dock.json"}
])";

const std::vector<std::string> HudButtons = {"HomeButton", "SettingsButton", "LeftArrow", "RightArrow"};

/// Every shape is played once for the whole suite.
class ScreenShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs = new std::vector<ShapeRun>{{"1920x1080", 1920, 1080}, {"1440x1080", 1440, 1080}, {"2520x1080", 2520, 1080},
                                         {"2340x1080", 2340, 1080}, {"1728x1080", 1728, 1080}, {"1080x2340", 1080, 608}};
        for (ShapeRun& run : *runs) {
            testsupport::TempDir dir;
            // Dumps land in the working folder of the run: the temporary folder.
            const std::string settings = "--set screen=" + run.screen;
            const std::string steps = std::string(Steps);
            std::string script = steps;
            for (const char* name : {"room.json", "dock.json"})
                script.replace(script.find(name), std::string(name).size(), dir / name);
            run.ran = testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR, settings, script);
            run.log = testsupport::ReadFile(dir / "run.log");
            if (!run.ran) continue;
            run.room = json::parse(testsupport::ReadFile(dir / "room.json"));
            run.dock = json::parse(testsupport::ReadFile(dir / "dock.json"));
        }
    }
    static void TearDownTestSuite() {
        delete runs;
        runs = nullptr;
    }

    struct Box {
        float x0, y0, x1, y1;
        bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };
    /// A HUD button's rectangle on screen: its centre and its size at the canvas's scale.
    static Box HudBox(const json& dump, const std::string& name) {
        const json* o = testsupport::FindObject(dump, "PlayScene:/HUD/" + name);
        const json* canvas = testsupport::FindObject(dump, "PlayScene:/HUD");
        if (!o || !canvas || (*o)["screen"].is_null()) return {-1, -1, -1, -1};
        const float scale = (*testsupport::FindComponent(*canvas, "Canvas"))["fields"]["scaleFactor"].get<float>();
        const json& size = (*testsupport::FindComponent(*o, "RectTransform"))["fields"]["sizeDelta"];
        const float x = (*o)["screen"][0].get<float>(), y = (*o)["screen"][1].get<float>();
        const float hw = size[0].get<float>() * scale / 2, hh = size[1].get<float>() * scale / 2;
        return {x - hw, y - hh, x + hw, y + hh};
    }
    /// The screen points of the kitchen's things a child can pick up and of its characters.
    static std::map<std::string, std::pair<float, float>> Playthings(const json& dump) {
        std::map<std::string, std::pair<float, float>> out;
        for (const auto& scene : dump["scenes"])
            for (const auto& o : scene["objects"]) {
                const std::string path = o["path"];
                if (path.rfind("PlayScene:/Rooms/Room1/", 0) != 0 || !o["active"].get<bool>() || o["screen"].is_null())
                    continue;
                if (testsupport::FindComponent(o, "InteractableDragAndDrop") || testsupport::FindComponent(o, "Character"))
                    out[path] = {o["screen"][0].get<float>(), o["screen"][1].get<float>()};
            }
        return out;
    }

    static inline std::vector<ShapeRun>* runs = nullptr;
};

TEST_F(ScreenShapes, EveryHudButtonLiesWhollyOnScreenClearOfTheEdge) {
    for (const ShapeRun& run : *runs) {
        SCOPED_TRACE(run.screen);
        ASSERT_TRUE(run.ran) << run.log;
        const float margin = 20 * run.height / 1080; // the buttons sit in the corners, not in them
        for (const std::string& name : HudButtons) {
            SCOPED_TRACE(name);
            const Box b = HudBox(run.room, name);
            EXPECT_GE(b.x0, margin);
            EXPECT_GE(b.y0, margin);
            EXPECT_LE(b.x1, run.width - margin);
            EXPECT_LE(b.y1, run.height - margin);
        }
    }
}

TEST_F(ScreenShapes, TheDockHandleAndEveryDockButtonsPlaceAreOnScreen) {
    for (const ShapeRun& run : *runs) {
        SCOPED_TRACE(run.screen);
        ASSERT_TRUE(run.ran) << run.log;
        int buttons = 0;
        for (const auto& scene : run.dock["scenes"])
            for (const auto& o : scene["objects"]) {
                const std::string path = o["path"];
                const bool handle = path == "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip/DockButton";
                const bool button = path.find("/CharactersGroup/") != std::string::npos &&
                                    path.size() > 14 && path.compare(path.size() - 14, 14, "/TouchDetector") == 0;
                // A character's button is shown only while the character is in the dock; its place counts anyway.
                if (!handle && !button) continue;
                SCOPED_TRACE(path);
                ASSERT_FALSE(o["screen"].is_null());
                const float x = o["screen"][0], y = o["screen"][1];
                EXPECT_GT(x, 40 * run.height / 1080);
                EXPECT_LT(x, run.width - 40 * run.height / 1080);
                EXPECT_GT(y, 0);
                EXPECT_LT(y, run.height / 2);
                buttons += button;
            }
        EXPECT_GE(buttons, 5); // the five characters' buttons at least
    }
}

TEST_F(ScreenShapes, WhatAChildNeedsInTheRoomIsOnScreenAtEveryShapeAndUnderNoHudButton) {
    ASSERT_TRUE((*runs)[0].ran) << (*runs)[0].log;
    // What the 16:9 screen shows is the room as it is meant to be seen.
    // The kitchen is two screens wide: what lies at or past the 16:9 edge belongs to its other half.
    std::map<std::string, std::pair<float, float>> meant;
    for (const auto& [path, at] : Playthings((*runs)[0].room))
        if (at.first > 40 && at.first < 1880 && at.second > 40 && at.second < 1040) meant[path] = at;
    ASSERT_GE(meant.size(), 5u);
    for (const ShapeRun& run : *runs) {
        SCOPED_TRACE(run.screen);
        ASSERT_TRUE(run.ran) << run.log;
        const auto seen = Playthings(run.room);
        std::vector<Box> hud;
        for (const std::string& name : HudButtons) hud.push_back(HudBox(run.room, name));
        // 16:10 is phone-like and takes the 16:9 pose, so it sees a tenth less
        // across: there only being on screen is asked.
        const float edge = run.screen == "1728x1080" ? 0 : 40 * run.height / 1080;
        for (const auto& [path, at16x9] : meant) {
            SCOPED_TRACE(path);
            auto it = seen.find(path);
            ASSERT_NE(it, seen.end());
            const auto [x, y] = it->second;
            EXPECT_GT(x, edge);
            EXPECT_LT(x, run.width - edge);
            EXPECT_GT(y, edge);
            EXPECT_LT(y, run.height - edge);
            for (const Box& b : hud) EXPECT_FALSE(b.Holds(x, y)) << "under a HUD button";
        }
    }
}

} // namespace
