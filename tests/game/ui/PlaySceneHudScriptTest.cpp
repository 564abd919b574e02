/*
 * Reads the dumps that a scripted walk through the play scene leaves behind and checks the room,
 * state and camera at each stop, then that the play scene is gone at the end.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

constexpr char HudWalk[] = "PlaySceneHud.json";
using PlaySceneHudScript = gametest::PlaySceneRun<HudWalk>;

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
    // Both flags gather over the whole scene list, so the order of the scenes does not matter.
    bool menu = false, play = false;
    for (const json& s : end["scenes"]) {
        menu = menu || s["name"] == "Menu";
        play = play || s["name"] == "PlayScene";
    }
    EXPECT_TRUE(menu);
    EXPECT_FALSE(play);
}

} // namespace
