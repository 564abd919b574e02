/*
 * These tests read named scene dumps taken during one scripted play of the back yard and check the
 * toys through their component fields, their riders' places in the object tree and their
 * positions. Movement is shown by comparing two dumps, because one dump holds a single instant.
 * Dumps are shared between tests: the swing's first one is also the rest pose for the rocker and
 * the skateboard, and the running train's is the skateboard's later moment. Retiming one toy in
 * the script can therefore change what another toy's test sees.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

// Children pulled out of the dock and dragged at screen points onto the back
// yard's seats, ads unfilled so no break comes between the drags.
constexpr char YardWalk[] = "PlaySceneYard.json";
using YardScript = gametest::PlaySceneRun<YardWalk>;

// Ends in a slash, so the helpers below append paths relative to the room's view as they stand.
const std::string Room = "PlayScene:/Rooms/Room5/View/";

// A key that is missing from the returned temporary reads as null, and get<bool>() on null throws,
// so a misspelt field fails the test instead of passing for false.
json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsOf(dump, Room + path, type);
}
bool Has(const json& dump, const std::string& path) { return FindObject(dump, Room + path) != nullptr; }
// Axis 0 is x, 1 is y and 2 is z. A missing object gives NAN, with which every less-than or
// greater-than check fails.
float Coordinate(const json& dump, const std::string& path, int axis) {
    const json* object = FindObject(dump, Room + path);
    return object ? (*object)["position"][axis].get<float>() : NAN;
}
// The tolerance applies to each axis by itself, not to the distance: 0.004 off on all three axes
// is still the same place, 0.006 off on one is not.
bool SamePlace(const json& a, const json& b, const std::string& path) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(Coordinate(a, path, axis) - Coordinate(b, path, axis)) > 0.005f) return false;
    return true;
}

TEST_F(YardScript, GusSwingsOnceThoughTappedTwice) {
    EXPECT_EQ(At("swing-swinging.json").room, 5);
    const json swinging = Dump("swing-swinging.json");
    EXPECT_TRUE(Has(swinging, "Swing/SwingSeat/SeatAnchor/Gus"));
    EXPECT_TRUE(Fields(swinging, "Swing/SwingSeat/SeatSpot", "Swing")["isBalancing"].get<bool>());
    // The moment must fall after one swing has ended but before a swing restarted at 1.4 s would
    // end. Taken much later, the dump would show a swing at rest in both cases.
    const json done = Dump("swing-done.json"); // six seconds after the first tap
    EXPECT_FALSE(Fields(done, "Swing/SwingSeat/SeatSpot", "Swing")["isBalancing"].get<bool>())
        << "the second tap, 1.4 s in, did not start the swing again";
    EXPECT_TRUE(Has(done, "Swing/SwingSeat/SeatAnchor/Gus"));
}

TEST_F(YardScript, MiaRocksAndTheRockerSettlesWhenSheIsTakenOff) {
    // The swing's dump stands in for the rocker at rest, so the script must not touch the rocker
    // before that dump.
    const json before = Dump("swing-swinging.json"), rocking = Dump("rocker-rocking.json"),
               left = Dump("rocker-left.json");
    const std::string saddle = "Rocker/RockerView/SaddleAnchor";
    EXPECT_TRUE(Has(rocking, saddle + "/Mia"));
    // The rocking dump has to catch the saddle away from upright: taken just as it passes through
    // its rest pose, it would lie within the tolerance and fail.
    EXPECT_FALSE(SamePlace(before, rocking, saddle)) << "the saddle moves with the rocking";
    EXPECT_TRUE(Fields(left, "Rocker/RideSpot", "Rocker")["characterSitted"].is_null());
    // The full path is spelled out because a child let go in the room hangs directly under Room5,
    // not under the View that the helpers prepend.
    EXPECT_TRUE(FindObject(left, "PlayScene:/Rooms/Room5/Mia")) << "dragged off into the room";
    EXPECT_TRUE(SamePlace(before, left, saddle)) << "upright again, where it stood";
}

TEST_F(YardScript, NeilRollsOffOnTheSkateboardAndBouncesBack) {
    const json start = Dump("swing-swinging.json"), rolling = Dump("skate-rolling.json"),
               later = Dump("train-running.json");
    EXPECT_TRUE(Has(rolling, "Skateboard/BoardAnchor/Neil"));
    // Left is towards smaller x. From a start at x 2.0, for example, the board must be below 1.7
    // in the rolling dump and then gain more than 0.3 from wherever it was there; it need not
    // reach its start again.
    const float from = Coordinate(start, "Skateboard", 0), rolledTo = Coordinate(rolling, "Skateboard", 0);
    EXPECT_LT(rolledTo, from - 0.3f) << "the first push is to the left";
    EXPECT_GT(Coordinate(later, "Skateboard", 0), rolledTo + 0.3f) << "back from the kerb";
    // The flag tells of the push to come, so it is already true while the board still lies to the
    // left.
    EXPECT_TRUE(Fields(rolling, "Skateboard", "Skate")["directionRight"].get<bool>()) << "the next push goes right";
}

TEST_F(YardScript, TheRideTurnsUntilTheLastOfItsTwoRidersGetsOff) {
    // The dumps run in the order of play. Riders are the same within the pairs two/turning and
    // empty/later, so a change of place there, or the lack of one, comes from the ride alone.
    const json two = Dump("ride-two.json"), turning = Dump("ride-turning.json"), one = Dump("ride-one.json"),
               empty = Dump("ride-empty.json"), later = Dump("ride-empty-later.json");
    EXPECT_TRUE(Has(two, "Ride/View/Chair0/Anchor/Matt"));
    EXPECT_TRUE(Has(two, "Ride/View/Chair1/Anchor/Gus")) << "Gus went from the swing to the ride";
    EXPECT_TRUE(Fields(two, "Ride", "Ride")["isRideOn"].get<bool>());
    // The two moments must not lie a whole turn apart, or the chair would be back in the same
    // place.
    EXPECT_FALSE(SamePlace(two, turning, "Ride/View/Chair0")) << "the chairs go round";
    EXPECT_FALSE(Has(one, "Ride/View/Chair1/Anchor/Gus"));
    EXPECT_TRUE(Has(one, "Ride/View/Chair0/Anchor/Matt"));
    EXPECT_TRUE(Fields(one, "Ride", "Ride")["isRideOn"].get<bool>()) << "Matt is still aboard";
    EXPECT_FALSE(Fields(empty, "Ride", "Ride")["isRideOn"].get<bool>());
    EXPECT_TRUE(Fields(empty, "Ride", "Ride")["isRideEmpty"].get<bool>());
    EXPECT_TRUE(SamePlace(empty, later, "Ride/View/Chair0")) << "stopped";
}

TEST_F(YardScript, CocosTrainStopsWhileItsRoomIsAwayAndRunsOnWhenItIsBack) {
    const json running = Dump("train-running.json"), away = Dump("train-away.json"),
               awayLater = Dump("train-away-later.json"), back = Dump("train-back.json");
    EXPECT_TRUE(Has(running, "Train/Wagon/SeatAnchor/Coco"));
    EXPECT_TRUE(Fields(running, "Train/Wagon/Seat", "Train")["isCharacterOnTrain"].get<bool>());
    EXPECT_GT(Fields(running, "Train/Engine", "PathFollower")["distance"].get<float>(), 0.5f);
    EXPECT_NE(At("train-away.json").room, 5);
    // Both dumps are taken with another room shown, so they compare the train with itself while it
    // is off, not with where it was when the room was left.
    EXPECT_TRUE(SamePlace(away, awayLater, "Train/Engine")) << "the room is off: the train stands";
    EXPECT_TRUE(SamePlace(away, awayLater, "Train/Wagon"));
    EXPECT_EQ(At("train-back.json").room, 5);
    // Measured from the last dump away, so any movement here happened after the train had been
    // seen standing.
    EXPECT_FALSE(SamePlace(awayLater, back, "Train/Engine")) << "shown again with Coco aboard, it runs on";
    EXPECT_TRUE(Fields(back, "Train/Engine", "PathFollower")["isPlaying"].get<bool>());
}

} // namespace
