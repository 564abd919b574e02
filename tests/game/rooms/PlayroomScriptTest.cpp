/*
 * Checks the toys of room 3 from dumps written at named moments of a single script. Each test
 * picks the dumps that concern its toy and compares component fields with what is visible, such as
 * active objects, positions and scales. The small helpers put the room's path in front, so the
 * tests name objects relative to the room's view.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

// Room 3 played by screen points as a toddler plays it: the theatre shut and
// opened (a tap while the curtains move is lost), a cloud, the radio mashed
// with a second finger on the capsule machine, the robot put down, the wand
// carried, the bubble toy swiped, a balloon pulled out, the penguin's cap
// pulled off and put back, the lamp, the television and the wall plaque.
constexpr char Toys[] = "PlaySceneToys.json";
using PlayroomByTouch = gametest::PlaySceneRun<Toys>;

// The trailing slash matters, because the relative paths are appended to it as they are.
const std::string Room = "PlayScene:/Rooms/Room3/View/";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsOf(dump, Room + path, type);
}
bool Active(const json& dump, const std::string& path) { return testsupport::IsActive(dump, Room + path); }
// A missing object gives NaN. Comparisons with NaN are false, so the EXPECT_LT and EXPECT_GT
// checks that use this fail instead of reading through a null pointer.
float Coordinate(const json& dump, const std::string& path, int axis) {
    const json* object = FindObject(dump, Room + path);
    return object ? (*object)["position"][axis].get<float>() : NAN;
}

// Had both quick taps counted, the theatre would have shut and opened again, so a closed theatre
// that is no longer animating shows that only one did.
TEST_F(PlayroomByTouch, TheTheatreShutsOnceForTwoQuickTapsAndOpensAgain) {
    const json closed = Dump("theatre-closed.json");
    const json theatre = Fields(closed, "Theatre", "Theatre");
    ASSERT_FALSE(theatre.is_null());
    EXPECT_FALSE(theatre["isTheatreOpen"].get<bool>()) << "the second tap fell while the curtains moved";
    EXPECT_FALSE(theatre["isAnimating"].get<bool>());
    const json* curtain = FindObject(closed, Room + "Theatre/Show/LeftCurtainHinge/LeftCurtain");
    ASSERT_TRUE(curtain);
    EXPECT_NEAR((*curtain)["scale"][2].get<float>(), 1.0f, 1e-3f) << "drawn out full";
    // This shows only that the touch area has a collider, not that the collider is enabled.
    EXPECT_TRUE(Fields(closed, "Theatre/CurtainTouch", "BoxCollider2D").is_object());

    const json open = Dump("theatre-open.json");
    EXPECT_TRUE(Fields(open, "Theatre", "Theatre")["isTheatreOpen"].get<bool>()) << "a tap on a gathered curtain";
    EXPECT_TRUE(Fields(Dump("cloud-wobbling.json"), "Theatre/CloudLeft/Cloud", "TheatreCloud")["isAnimating"].get<bool>());
}

// Both numbers must be exactly 1: the radio takes the mashing as one change, and the machine still
// gets its own tap in the meantime.
TEST_F(PlayroomByTouch, MashingTheRadioChangesTheSongOnceWhileTheOtherFingerWorksTheMachine) {
    const json mashed = Dump("radio-mashed.json");
    EXPECT_EQ(Fields(mashed, "Radio", "Radio")["musicNumber"].get<int>(), 1);
    EXPECT_EQ(Fields(mashed, "Gachapon", "Gachapon")["ballNumber"].get<int>(), 1) << "the second finger's tap";
    const json second = Dump("capsule-second.json");
    // The balls share one name, so the path tells them apart by an index from zero; Ball[1] is the
    // second one.
    EXPECT_EQ(Fields(second, "Gachapon", "Gachapon")["releasedBall"], Room + "Gachapon/Balls/Ball[1]");
    EXPECT_FALSE(Active(second, "Gachapon/Balls/Ball[0]")) << "the first ball vanished in smoke";
    EXPECT_TRUE(Active(second, "Gachapon/Balls/Ball[1]"));
    // A smaller z counts as in front of the machine.
    EXPECT_LT(Coordinate(second, "Gachapon/Balls/Ball[1]", 2), Coordinate(second, "Gachapon", 2))
        << "thrown out in front of the machine";
}

// Follows the robot through three states: waiting after the drop, moving, then neither moving nor
// busy.
TEST_F(PlayroomByTouch, TheRobotPutDownWalksOffAndStops) {
    const json dropped = Dump("robot-dropped.json");
    EXPECT_TRUE(Fields(dropped, "Props/Robot", "Robot")["isWaitingToMove"].get<bool>());
    const json walking = Dump("robot-walking.json");
    EXPECT_TRUE(Fields(walking, "Props/Robot", "Robot")["moveRobot"].get<bool>());
    const json done = Dump("robot-done.json");
    const json robot = Fields(done, "Props/Robot", "Robot");
    EXPECT_FALSE(robot["moveRobot"].get<bool>());
    EXPECT_FALSE(robot["isBusy"].get<bool>());
    // The distance is measured from the walking dump, so the way the finger carried the robot is
    // not counted. Both floor axes are combined because the direction is left open: 0.6 along each
    // gives about 0.85 and passes, though neither alone would.
    const float dx = Coordinate(done, "Props/Robot", 0) - Coordinate(walking, "Props/Robot", 0);
    const float dz = Coordinate(done, "Props/Robot", 2) - Coordinate(walking, "Props/Robot", 2);
    EXPECT_GT(std::hypot(dx, dz), 0.8f) << "it walked on by itself";
}

// Both dumps are needed, since sparkles that were stuck on or stuck off would each pass one of the
// checks.
TEST_F(PlayroomByTouch, TheWandSparklesOnlyWhileCarried) {
    EXPECT_TRUE(Active(Dump("wand-carried.json"), "Props/MagicWand/View/Sparkles"));
    EXPECT_FALSE(Active(Dump("wand-dropped.json"), "Props/MagicWand/View/Sparkles"));
}

// The count goes down to 6 while one balloon is out and returns to 7. While out, the balloon is
// found directly under the room's view and not under the dispenser.
TEST_F(PlayroomByTouch, APulledBalloonPopsAtTheCeilingAndGoesBackIn) {
    const json pulled = Dump("balloon-out.json");
    EXPECT_EQ(Fields(pulled, "Props/BalloonDispenser", "BalloonReceiver")["actualBalloons"].get<int>(), 6);
    EXPECT_TRUE(FindObject(pulled, Room + "Balloon")) << "the finger took it out into the room";
    const json back = Dump("balloon-back.json");
    EXPECT_EQ(Fields(back, "Props/BalloonDispenser", "BalloonReceiver")["actualBalloons"].get<int>(), 7);
    EXPECT_FALSE(Active(back, "Props/BalloonDispenser/Balloons/Balloon/View")) << "back first, hidden";
}

// The receiver's hat field is null while the cap is off and holds the cap's path once it is back
// on the head.
TEST_F(PlayroomByTouch, ThePenguinsCapComesOffAndGoesBackOn) {
    EXPECT_TRUE(Fields(Dump("cap-off.json"), "Props/Penguin/HeadReceiver", "PenguinHatReceiver")["hat"].is_null());
    const json on = Dump("cap-on.json");
    EXPECT_EQ(Fields(on, "Props/Penguin/HeadReceiver", "PenguinHatReceiver")["hat"], Room + "Props/Penguin/Head/SleepCap");
    EXPECT_TRUE(Active(on, "Props/Penguin/CapTouch"));
}

// One dump serves all three toys. For the television and the plaque, a picture that must be hidden
// is checked along with the one that must show, because showing the new one without hiding the
// other would otherwise go unnoticed.
TEST_F(PlayroomByTouch, TheLampTheTelevisionAndThePlaqueChangeOnATap) {
    const json taps = Dump("taps.json");
    EXPECT_TRUE(Fields(taps, "Lamp", "Lamp")["isOn"].get<bool>());
    EXPECT_TRUE(Active(taps, "Lamp/Light"));
    EXPECT_EQ(Fields(taps, "Monitor", "Monitor")["index"].get<int>(), 0);
    EXPECT_TRUE(Active(taps, "Monitor/Sun"));
    EXPECT_FALSE(Active(taps, "Monitor/Fish"));
    EXPECT_EQ(Fields(taps, "WallDecoration", "WallDecoration")["DecorationNumber"].get<int>(), 1);
    EXPECT_TRUE(Active(taps, "WallDecoration/Pictures/Star"));
    EXPECT_FALSE(Active(taps, "WallDecoration/Pictures/Rainbow"));
}

} // namespace
