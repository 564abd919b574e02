// The whole loop as a child plays it, through the real binary: the loading
// screen and its opening ad, the menu, a room, an arrow, home, another room.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// The script runs once for the whole suite, and the tests only read the dumps it left in the
// shared directory, so they can run in either order.
class WholeLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        ran = testsupport::RunScript(*out, PLAYHOUSE_BINARY_DIR, "", "WholeLoop.json"); // the game as it starts
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    // A failed run stops each test here with the log as its message, before anything tries to
    // parse a dump that may not exist.
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    struct Seen {
        std::string state;
        std::vector<std::string> scenes;
        int room = -1;         ///< the scene controller's room; -1 without a play scene
        float cameraX = -1000; ///< the play scene's camera
        bool curtainOpen = false;
    };
    // Flattens one dump into the few values a step compares. What the dump lacks keeps its
    // default, so a menu without a scene controller reads as room -1 and camera -1000.
    static Seen At(const std::string& dump) {
        const json d = json::parse(testsupport::ReadFile(*out / dump));
        Seen seen;
        // A null state is turned into an empty string first, because get<std::string>() throws on
        // null.
        seen.state = d["gameState"].is_null() ? "" : d["gameState"].get<std::string>();
        for (const json& s : d["scenes"]) seen.scenes.push_back(s["name"]);
        for (const json& s : d["scenes"])
            for (const json& o : s["objects"]) {
                if (const json* c = testsupport::FindComponent(o, "SceneController")) seen.room = (*c)["fields"]["actualRoom"];
                if (s["name"] == "PlayScene" && o["path"] == "PlayScene:/Main Camera") seen.cameraX = o["position"][0];
            }
        const json* root = testsupport::FindObject(d, "DontDestroyOnLoad:/UIController/CurtainCanvas/Curtain/CurtainRoot");
        // The curtain counts as open only when its root is found and inactive. A missing root
        // therefore fails the check instead of passing as open.
        seen.curtainOpen = root && (*root)["active"] == false;
        return seen;
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

TEST_F(WholeLoop, FromTheMenuIntoARoomAlongWithAnArrowHomeAndIntoAnother) {
    struct Step {
        const char* dump;
        const char* state;
        std::vector<std::string> scenes;
        int room;
        float cameraX;
    };
    // The steps follow the order of play. The menu rows repeat the defaults of Seen, so they also
    // prove that no room and no play scene camera are left over after going home.
    const Step steps[] = {
        {"loop-menu.json", "GameTitle", {"PersistentScene", "Menu", "DontDestroyOnLoad"}, -1, -1000},
        {"loop-room4.json", "Playing", {"PlayScene", "DontDestroyOnLoad"}, 4, 57.0f},
        {"loop-room5.json", "Playing", {"PlayScene", "DontDestroyOnLoad"}, 5, 66.5f},
        {"loop-home.json", "GameTitle", {"Menu", "DontDestroyOnLoad"}, -1, -1000},
        {"loop-room0.json", "Playing", {"PlayScene", "DontDestroyOnLoad"}, 0, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dump);
        const Seen seen = At(step.dump);
        EXPECT_EQ(seen.state, step.state);
        EXPECT_EQ(seen.scenes, step.scenes);
        EXPECT_EQ(seen.room, step.room);
        EXPECT_NEAR(seen.cameraX, step.cameraX, 0.01f);
        EXPECT_TRUE(seen.curtainOpen) << "the curtain has opened again";
    }
}

TEST_F(WholeLoop, TheFiveCharactersWaitInTheKitchenAfterEachIntroduction) {
    // The home dump between these two lists no PlayScene, so room 0 comes from a second load, and
    // the kitchen must fill with five characters anew.
    for (const char* dump : {"loop-room4.json", "loop-room0.json"}) {
        SCOPED_TRACE(dump);
        const json d = json::parse(testsupport::ReadFile(*out / dump));
        const json* kitchen = testsupport::FindObject(d, "PlayScene:/Rooms/Room1");
        // The pointer is dereferenced next, so a missing kitchen has to end the test here.
        ASSERT_NE(kitchen, nullptr);
        const json* room = testsupport::FindComponent(*kitchen, "RoomController");
        ASSERT_NE(room, nullptr);
        EXPECT_EQ((*room)["fields"]["RoomCharacters"].size(), 5u);
    }
}

} // namespace
