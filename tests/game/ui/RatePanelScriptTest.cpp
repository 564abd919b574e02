/*
 * Plays the game through a list of timed taps until the rating panel shows, closes the panel, and
 * looks in the run's dumps and record files for traces of a rating.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

constexpr char Panel[] = "DontDestroyOnLoad:/UIController/PopupCanvas/PanelRate";

/// The second visit of the menu brings the rating question; its close button
/// lets a grown-up leave it unanswered.
TEST(RatePanelScript, ItsCloseButtonLeavesTheQuestionUnansweredAndAsksForNoReview) {
    testsupport::TempDir dir;
    std::string steps = R"([
      {"wait": 5.3},
      {"tap": "DontDestroyOnLoad:/AdsOverlay/FullScreen/Close"},
      {"wait": 4.0},
      {"tap": "Menu:/World/Rooms/Room1"},
      {"wait": 7.0},
      {"tap": "PlayScene:/HUD/HomeButton"},
      {"wait": 6.0},
      {"dump": "SHOWN"},
      {"tap": "DontDestroyOnLoad:/UIController/PopupCanvas/PanelRate/CloseButton"},
      {"wait": 1.0}
    ])";
    // The dump has to land in this run's own folder, so the 5 characters of the marker give way to
    // the full path before the script is played.
    steps.replace(steps.find("SHOWN"), 5, dir / "shown.json");
    ASSERT_TRUE(testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR, "", steps)) << testsupport::ReadFile(dir / "run.log");
    EXPECT_TRUE(testsupport::IsActive(json::parse(testsupport::ReadFile(dir / "shown.json")), Panel));
    EXPECT_FALSE(testsupport::IsActive(json::parse(testsupport::ReadFile(dir / "end.json")), Panel));
    // The name is searched with its quotes, so a longer event name that merely begins with it
    // would not count.
    EXPECT_EQ(testsupport::ReadFile(dir / "data/events.jsonl").find("\"rate_game\""), std::string::npos)
        << "closed is not a rating";
    EXPECT_EQ(testsupport::ReadFile(dir / "data/reviews.jsonl"), "") << "nor a review request";
}

} // namespace
