/*
 * Plays the built game through a scripted run and checks from JSON dumps when the title card is
 * up. The steps go through one room and take a dump at five moments. RunSteps returns before the
 * first dump is parsed, so the checks work on files alone. Each row then pairs one dump with the
 * game state and card visibility expected at that moment.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// The back key in a room used to set the title state with nothing on
// screen: the game looked as if it no longer answered.
TEST(TitleCardScript, BackInARoomShowsTheCardAndItsPlayButtonOrAnArrowReturnsToPlay) {
    testsupport::TempDir dir;
    // The slash binds tighter than the plus, so the path is joined first and then wrapped in the
    // step's JSON.
    const auto dump = [&](const char* name) { return R"({"dump": ")" + dir / name + R"("})"; };
    const std::string steps = R"([
      {"wait": 5.3},
      {"tap": "DontDestroyOnLoad:/AdsOverlay/FullScreen/Close"},
      {"wait": 4.0},
      {"tap": "Menu:/World/Rooms/Room2"},
      {"wait": 7.0},
      )" + dump("playing.json") + R"(,
      {"key": "back"},
      {"wait": 1.5},
      )" + dump("title.json") + R"(,
      {"tap": "PlayScene:/HUD/GameTitle/PlayButton"},
      {"wait": 0.5},
      )" + dump("played.json") + R"(,
      {"key": "back"},
      {"wait": 1.0},
      {"tap": "PlayScene:/HUD/RightArrow"},
      {"wait": 1.5},
      )" + dump("arrow.json") + R"(,
      {"tap": "PlayScene:/HUD/HomeButton"},
      {"wait": 0.4},
      )" + dump("home.json") + R"(
    ])";
    // A failed run stops the test here and prints its log, since the dumps read below may not
    // exist.
    ASSERT_TRUE(testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR, "", steps)) << testsupport::ReadFile(dir / "run.log");
    struct Case {
        const char* dump;
        const char* state;
        bool card;
    };
    for (const Case c : {Case{"playing.json", "Playing", false}, Case{"title.json", "GameTitle", true},
                         Case{"played.json", "Playing", false}, Case{"arrow.json", "Playing", false},
                         Case{"home.json", "GameTitle", false}}) { // going home: the curtain, not the card
        SCOPED_TRACE(c.dump);
        const json d = json::parse(testsupport::ReadFile(dir / c.dump));
        EXPECT_EQ(d["gameState"], c.state);
        // The card must be found in the false rows too: a hidden card is told by its active flag,
        // not by its absence.
        const json* card = testsupport::FindObject(d, "PlayScene:/HUD/GameTitle");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ((*card)["active"].get<bool>(), c.card);
        if (c.card) {
            const json* button = testsupport::FindObject(d, "PlayScene:/HUD/GameTitle/PlayButton");
            ASSERT_NE(button, nullptr);
            const json& at = (*button)["screen"];
            // The bounds are strict, so a position of exactly 0 or 1920 across fails too.
            EXPECT_GT(at[0].get<float>(), 0);
            EXPECT_LT(at[0].get<float>(), 1920);
            EXPECT_GT(at[1].get<float>(), 0);
            EXPECT_LT(at[1].get<float>(), 1080);
            // Faded in by then.
            EXPECT_GT((*testsupport::FindComponent(*button, "Image"))["fields"]["color"][3].get<float>(), 0.9f);
        }
    }
}

} // namespace
