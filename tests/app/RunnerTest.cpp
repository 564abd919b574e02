#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "tests/support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

class AppRunner : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PLAYHOUSE_DATA", (SourceDir() + "/data").c_str(), 1);
        Application::ResetForTests();
        Application::SetDataDir(out.path);
        playhouse::Game::RegisterAll();
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        Application::ResetForTests();
    }
    testsupport::TempDir out;
};

TEST_F(AppRunner, ScriptWaitsSetsAndDumpsThePersistentScene) {
    World world;
    ASSERT_TRUE(playhouse::Game::Start());
    playhouse::ScriptRunner runner;
    std::string dumpFile = out / "dump.json";
    ASSERT_TRUE(runner.LoadJson(json{{"steps", json::array({json{{"wait", 0.5}},
                                                            json{{"set", {{"reachability", "none"}}}},
                                                            json{{"dump", dumpFile}}})}},
                                "inline"));
    ASSERT_TRUE(runner.Run());
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    json dump = json::parse(testsupport::ReadFile(dumpFile));
    EXPECT_EQ(dump["frame"], 30);
    ASSERT_EQ(dump["scenes"][0]["name"], "PersistentScene");
    std::vector<std::string> paths;
    for (const auto& o : dump["scenes"][0]["objects"]) paths.push_back(o["path"]);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "PersistentScene:/GameManager"), paths.end());
}

TEST_F(AppRunner, BadStepsStopTheRunWithAnError) {
    struct Case {
        const char* name;
        json step;
        const char* message;
    };
    const Case cases[] = {
        {"unknown", json{{"jump", 1}}, "unknown step \"jump\""},
        {"negative wait", json{{"wait", -1}}, "\"wait\" takes seconds"},
        {"two keys", json{{"wait", 1}, {"dump", "x"}}, "a step is an object with one key"},
        {"bad setting", json{{"set", {{"screen", "huge"}}}}, "Bad value for setting screen"},
        {"not yet built", json{{"tap", "PersistentScene:/GameManager"}}, "\"tap\" is not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        playhouse::ScriptRunner runner;
        ASSERT_TRUE(runner.LoadJson(json{{"steps", json::array({c.step})}}, "s.json"));
        LogCapture log;
        EXPECT_FALSE(runner.Run());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << (log.Records().empty() ? "" : log.Records()[0].message);
    }
}

TEST_F(AppRunner, SameSeedSameRunOfTheBinary) {
    // The executable end to end, twice: same script and seed, same dump.
    std::string script = out.Write("s.json", R"({"steps": [{"wait": 0.25}, {"dump": ")" + (out / "a.json") + R"("}]})");
    std::string bin = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse";
    std::string common = bin + " --headless --set seed=7 --set dataDir=" + out.path.string() + " --script " + script;
    ASSERT_EQ(std::system((common + " --dump " + (out / "end1.json") + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((common + " --dump " + (out / "end2.json") + " >/dev/null").c_str()), 0);
    std::string first = testsupport::ReadFile(out / "end1.json");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, testsupport::ReadFile(out / "end2.json"));
    EXPECT_EQ(json::parse(first)["frame"], 15);
    // A missing script is a usage error, not a crash.
    EXPECT_NE(std::system((bin + " --headless --script " + (out / "none.json") + " 2>/dev/null").c_str()), 0);
}

} // namespace
