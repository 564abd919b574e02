#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

using testsupport::FindComponent;
using testsupport::FindObject;

/// The HUD played by taps: the play scene opens after its introduction,
/// a double tap on the right arrow moves one room, home leaves for the menu.
class PlaySceneHudScript : public ::testing::Test {
protected:
    // One run serves every case.
    static void SetUpTestSuite() {
        out = new testsupport::TempDir;
        const std::string bin = std::string(PLAYHOUSE_BINARY_DIR) + "/playhouse";
        const std::string command = "cd " + out->path.string() + " && PLAYHOUSE_DATA=" + SourceDir() + "/data " + bin +
                                    " --headless --set scene=PlayScene --set dataDir=" + (*out / "data") +
                                    " --script " + SourceDir() + "/data/scripts/PlaySceneHud.json --dump end.json" +
                                    " >run.log 2>&1";
        ran = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete out;
        out = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ran) << testsupport::ReadFile(*out / "run.log"); }

    static json Dump(const std::string& name) { return json::parse(testsupport::ReadFile(*out / name)); }

    struct Seen {
        std::string state;
        float cameraX;
        int room;
    };
    static Seen At(const std::string& name) {
        const json dump = Dump(name);
        const json* camera = FindObject(dump, "PlayScene:/Main Camera");
        const json* controller = FindObject(dump, "PlayScene:/SceneController");
        if (!camera || !controller) return {"missing", 0, -1};
        return {dump["gameState"].get<std::string>(), (*camera)["position"][0].get<float>(),
                (*FindComponent(*controller, "SceneController"))["fields"]["actualRoom"].get<int>()};
    }

    static inline testsupport::TempDir* out = nullptr;
    static inline bool ran = false;
};

TEST_F(PlaySceneHudScript, OpensAfterTheIntroductionMovesOneRoomPerTapAndGoesHome) {
    const Seen start = At("hud-start.json");
    EXPECT_EQ(start.state, "Playing");
    EXPECT_EQ(start.room, 0);
    const Seen moved = At("hud-moved.json");
    EXPECT_EQ(moved.room, 1) << "the second tap came within the arrows' lock";
    EXPECT_EQ(moved.state, "Playing");
    EXPECT_NEAR(moved.cameraX, 19.0f, 1e-3f);
    EXPECT_EQ(At("hud-home.json").state, "GameTitle");
    const json end = Dump("end.json");
    bool menu = false, play = false;
    for (const json& s : end["scenes"]) {
        menu = menu || s["name"] == "Menu";
        play = play || s["name"] == "PlayScene";
    }
    EXPECT_TRUE(menu);
    EXPECT_FALSE(play);
}

} // namespace
