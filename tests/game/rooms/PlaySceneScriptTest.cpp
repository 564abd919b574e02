/*
 * Checks two scripted runs of the play scene from what they leave behind: state dumps and the
 * event log. The script's file name is a template argument of the shared fixture, so each script
 * has its own fixture type and its tests go with it. One script walks through the rooms, and its
 * tests look at the camera, the reported visits and the layout of the rooms. The other throws a
 * cookie and looks at where it ends up.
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

// A named array is needed here, because C++ does not accept a string literal directly as a
// template argument.
constexpr char RoomsWalk[] = "PlaySceneRooms.json";
using PlaySceneScript = gametest::PlaySceneRun<RoomsWalk>;

// The settled camera places are multiples of 9.5: the kitchen has two, 9.5 and 19, and the later
// ones are 47.5, 57 and 66.5. The room number is already 1 while the camera is still on its way
// there.
TEST_F(PlaySceneScript, TheArrowKeysWalkThroughTheRooms) {
    struct Case {
        const char* dump;
        const char* state;
        float cameraX;
        int room;
    };
    // A cameraX of -1 is no position but marks the dump taken in mid-move, where only the range
    // between 0 and 19 can be expected.
    for (const Case c : {Case{"rooms-start.json", "Playing", 0, 0}, Case{"rooms-moving.json", "Paused", -1, 1},
                         Case{"rooms-kitchen.json", "Playing", 19, 1}, Case{"rooms-kitchen-left.json", "Playing", 9.5f, 1},
                         Case{"rooms-theatre.json", "Playing", 47.5f, 3}, Case{"rooms-yard.json", "Playing", 66.5f, 5},
                         Case{"end.json", "Playing", 57, 4}}) {
        SCOPED_TRACE(c.dump);
        const Seen seen = At(c.dump);
        EXPECT_EQ(seen.state, c.state);
        EXPECT_EQ(seen.room, c.room);
        if (c.cameraX >= 0) {
            EXPECT_NEAR(seen.cameraX, c.cameraX, 1e-3f);
        } else {
            EXPECT_GT(seen.cameraX, 0.0f);
            EXPECT_LT(seen.cameraX, 19.0f);
        }
    }
}

// Eight reports are expected for six rooms, because 0 and 5 each occur twice. The whole list is
// compared in order, so a missing, extra or swapped visit fails.
TEST_F(PlaySceneScript, EveryVisitIsReportedAlsoThePressPastTheLastRoom) {
    std::ifstream lines(*out / "data/engine_events.jsonl");
    std::vector<std::string> rooms;
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line);
        if (e["event"] == "TimeSpentInRoom") rooms.push_back(e["data"]["RoomNumber"]);
    }
    // The first report is the introduction's change into the chosen room 0.
    EXPECT_EQ(rooms, (std::vector<std::string>{"0", "0", "1", "2", "3", "4", "5", "5"}));
}

TEST_F(PlaySceneScript, SixRoomsInTheirSlotsEachWithItsViewAndProps) {
    const json start = Dump("rooms-start.json");
    const json* controller = FindObject(start, "PlayScene:/SceneController");
    ASSERT_TRUE(controller);
    const json& fields = (*FindComponent(*controller, "SceneController"))["fields"];
    // The list keeps a fixed eight slots; the six rooms fill 0 to 5 and the last two stay null.
    ASSERT_EQ(fields["RoomList"].size(), 8u);
    EXPECT_TRUE(fields["RoomList"][6].is_null());
    EXPECT_TRUE(fields["RoomList"][7].is_null());
    EXPECT_EQ(fields["Musics"].size(), 3u);
    EXPECT_EQ(fields["TheatreInstruments"],
              json::array({json{{"resource", "Sounds/Band/Drum"}}, json{{"resource", "Sounds/Band/Guitar"}},
                           json{{"resource", "Sounds/Band/Keyboard"}}, json{{"resource", "Sounds/Band/Tambourine"}},
                           json{{"resource", "Sounds/Band/Trumpet"}}}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::string path = "PlayScene:/Rooms/Room" + std::to_string(i);
        // References to other objects appear in a dump as path strings, so the slot can be
        // compared with the path of the room it must hold.
        EXPECT_EQ(fields["RoomList"][static_cast<std::size_t>(i)], "PlayScene:/Rooms/Room" + std::to_string(i));
        const json* room = FindObject(start, path);
        ASSERT_TRUE(room);
        const json& r = (*FindComponent(*room, "RoomController"))["fields"];
        EXPECT_EQ(r["RoomNumber"], i);
        EXPECT_EQ(r["RoomView"], path + "/View");
        EXPECT_TRUE(FindObject(start, path + "/View/Props"));
        EXPECT_EQ((*FindObject(start, path + "/View"))["active"], i == 0) << "only the first room shows at the start";
    }
    // The walk ends in room 4, so its view must be the one showing, and room 0, which showed at
    // the start, must be hidden again.
    const json end = Dump("end.json");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*FindObject(end, "PlayScene:/Rooms/Room" + std::to_string(i) + "/View"))["active"], i == 4) << i;
}

constexpr char ReturnToStart[] = "PlaySceneReturnToStart.json";
using CookieSentBack = gametest::PlaySceneRun<ReturnToStart>;

// A fast swipe from the kitchen table's cookie through the broccoli and the
// milk, let go where nothing takes it: it jumps back to its place on the
// table and stays there.
TEST_F(CookieSentBack, ItLandsOnItsStartAndStaysThere) {
    const std::string cookie = "PlayScene:/Rooms/Room1/View/Props/Cookie";
    const json table = Dump("table.json");
    const json* touch = FindObject(table, cookie + "/Touch");
    ASSERT_TRUE(touch);
    // The place to return to is read from the drag component on the Touch child, not from where
    // the cookie happens to be. Its height is asserted first, so that a wrong start cannot serve
    // as the measure for the checks below.
    const json startPosition = (*FindComponent(*touch, "InteractableDragAndDrop"))["fields"]["initialPosition"];
    ASSERT_NEAR(startPosition[1].get<float>(), 1.2f, 1e-4f);
    // The first dump shows that it came back, the second that nothing moved it afterwards.
    for (const char* dump : {"back.json", "end.json"}) {
        SCOPED_TRACE(dump);
        const json at = Dump(dump);
        const json* o = FindObject(at, cookie);
        ASSERT_TRUE(o);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR((*o)["position"][axis].get<float>(), startPosition[axis].get<float>(), 0.005f) << "axis " << axis;
        // A cookie in the right place but still busy would not have finished its return.
        EXPECT_EQ((*FindComponent(*o, "Interactable"))["fields"]["isBusy"], false);
    }
}

} // namespace
