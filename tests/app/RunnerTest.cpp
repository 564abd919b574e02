/*
 * Feeds playhouse::ScriptRunner small JSON scripts and checks the frames they take, the dump they
 * write, the errors they log and the pointer calls a panel receives. Each in-process test keeps a
 * World alive around the runner, loads the steps with LoadJson and then calls Run, which plays
 * them by advancing the frame loop. Expected frame numbers come from 60 frames a second, so a
 * length in seconds can be checked as an exact count. The last test starts the built executable
 * through the shell instead and compares the files of two runs.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "services/SDKManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsConsentController.h"
#include "services/analytics/FirebaseManager.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

using apptest::SourceDir;

// Takes `out`, the directory that scripts and dumps go to, from AppFixture.
class AppRunner : public apptest::AppFixture {};

TEST_F(AppRunner, ScriptWaitsSetsAndDumpsThePersistentScene) {
    World world;
    ASSERT_TRUE(playhouse::Game::Start());
    playhouse::ScriptRunner runner;
    std::string dumpFile = out / "dump.json";
    // Past the loading screen's 5 s, so the persistent scene is in.
    ASSERT_TRUE(runner.LoadJson(json{{"steps", json::array({json{{"wait", 5.5}},
                                                            json{{"set", {{"reachability", "none"}}}},
                                                            json{{"dump", dumpFile}}})}},
                                "inline"));
    ASSERT_TRUE(runner.Run());
    // 5.5 s at 60 frames a second is 330 frames. The set and dump steps add none, as the dump
    // carries the same number.
    EXPECT_EQ(Time::frameCount(), 330);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    json dump = json::parse(testsupport::ReadFile(dumpFile));
    EXPECT_EQ(dump["frame"], 330);
    ASSERT_EQ(dump["scenes"][0]["name"], "PersistentScene");
    std::vector<std::string> paths;
    // Paths are gathered from every scene entry, because the object looked for is listed under
    // DontDestroyOnLoad and not under the persistent scene.
    for (const auto& s : dump["scenes"])
        for (const auto& o : s["objects"]) paths.push_back(o["path"]);
    // The manager keeps itself across loads.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "DontDestroyOnLoad:/GameManager"), paths.end());
}

// LoadJson accepts each of these scripts; the step is refused only when Run reaches it, so the
// checks are on Run's result and its log.
TEST_F(AppRunner, BadStepsStopTheRunWithAnError) {
    struct Case {
        const char* name;
        json step;
        const char* message;
    };
    // 1e7 s would be 6e8 frames, which an int can hold but a test could hardly wait for. 1e300 s
    // would be 6e301 frames, beyond every built-in integer, so the limit has to be tested on the
    // seconds, before any conversion to a frame count.
    const Case cases[] = {
        {"unknown", json{{"jump", 1}}, "unknown step \"jump\""},
        {"negative wait", json{{"wait", -1}}, "\"wait\" takes seconds"},
        {"two keys", json{{"wait", 1}, {"dump", "x"}}, "a step is an object with one key"},
        {"bad setting", json{{"set", {{"screen", "huge"}}}}, "Bad value for setting screen"},
        {"missing target", json{{"tap", "PersistentScene:/Nobody"}}, "no object PersistentScene:/Nobody"},
        {"finger on a wait", json{{"wait", 1}, {"finger", 1}}, "\"finger\" belongs to a pointer step"},
        {"bad key", json{{"key", "home"}}, "\"key\" takes \"back\", \"left\", \"right\", \"up\" or \"down\""},
        {"drag seconds as text", json{{"drag", {{"from", {1, 1}}, {"to", {2, 2}}, {"seconds", "1"}}}},
         "\"drag\" takes \"seconds\" as a number up to 3600"},
        {"endless drag", json{{"drag", {{"from", {1, 1}}, {"to", {2, 2}}, {"seconds", 1e7}}}},
         "\"drag\" takes \"seconds\" as a number up to 3600"},
        {"endless wait", json{{"wait", 1e7}}, "\"wait\" takes seconds (a number from 0 to 3600)"},
        {"wait past every frame count", json{{"wait", 1e300}}, "\"wait\" takes seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        playhouse::ScriptRunner runner;
        ASSERT_TRUE(runner.LoadJson(json{{"steps", json::array({c.step})}}, "s.json"));
        // Capturing starts after the load, so only messages from Run count.
        LogCapture log;
        EXPECT_FALSE(runner.Run());
        // The log may be empty when this fails, so the first record is read only if there is one.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << (log.Records().empty() ? "" : log.Records()[0].message);
    }
}

/// Counts what a finger does to it, with the frame of each call.
class Counter : public Component, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                public IEndDragHandler {
public:
    void OnPointerClick(PointerEventData&) override { calls.push_back("click@" + std::to_string(Time::frameCount())); }
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin@" + std::to_string(Time::frameCount())); }
    // Moves are counted and not listed, which keeps `calls` short enough to compare as a whole.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData& e) override {
        calls.push_back("end@" + std::to_string(Time::frameCount()));
        endedAt = e.position;
    }
    std::vector<std::string> calls;
    int drags = 0;
    Vector2 endedAt;
};

TEST_F(AppRunner, PointerStepsFollowTheFrameTiming) {
    World world;
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = RectTransform::CreateObject("Panel", canvas->transform());
    static_cast<RectTransform*>(panel->transform())->SetSizeDelta({400, 400});
    panel->AddComponent<Graphic>();
    auto* counter = panel->AddComponent<Counter>();
    // Frame 1 passes here, which is why the tap goes down on frame 2.
    FrameLoop::Step(1.0f / 60);
    std::string path = StateDump::PathOf(panel);
    playhouse::ScriptRunner runner;
    // 0.1 s is only 6 frames at 60 a second, so the ten moves expected below come from the
    // runner's minimum and not from the time. A target is either an object path or a pair of
    // coordinates.
    json steps = json::array({json{{"tap", path}},
                              json{{"drag", {{"from", path}, {"to", json::array({1100, 600})}, {"seconds", 0.1}}},
                                   {"finger", 2}}});
    ASSERT_TRUE(runner.LoadJson(json{{"steps", steps}}, "s.json"));
    ASSERT_TRUE(runner.Run());
    // Tap: down on frame 2, up (and the click) on frame 3. Drag: down on 4,
    // at least ten moves (frames 5–14; the first past the threshold begins it),
    // up on 15.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"click@3", "begin@5", "end@15"}));
    // The frame that begins the drag delivers a move as well, so frames 5 to 14 give ten.
    EXPECT_EQ(counter->drags, 10);
    EXPECT_NEAR(counter->endedAt.x, 1100, 1e-3);
    // One frame before the script, two for the tap, then one down, ten moves and one up for the
    // drag.
    EXPECT_EQ(Time::frameCount(), 15);
}

TEST_F(AppRunner, SameSeedSameRunOfTheBinary) {
    // The executable end to end, twice: same script and seed, same dump.
    std::string script = out.Write("s.json", R"({"steps": [{"wait": 0.25}, {"dump": ")" + (out / "a.json") + R"("}]})");
    std::string bin = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse";
    // Both runs share everything up to here, seed included; only the path of the final dump
    // differs.
    std::string common = bin + " --headless --set seed=7 --set dataDir=" + out.path.string() + " --script " + script;
    ASSERT_EQ(std::system((common + " --dump " + (out / "end1.json") + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((common + " --dump " + (out / "end2.json") + " >/dev/null").c_str()), 0);
    std::string first = testsupport::ReadFile(out / "end1.json");
    // Two empty files would compare equal too, so the comparison needs this check first.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, testsupport::ReadFile(out / "end2.json"));
    // 0.25 s at 60 frames a second.
    EXPECT_EQ(json::parse(first)["frame"], 15);
    // A missing script is a usage error, not a crash.
    EXPECT_NE(std::system((bin + " --headless --script " + (out / "none.json") + " 2>/dev/null").c_str()), 0);
}

} // namespace
