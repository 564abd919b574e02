#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using PlayroomTouchAreas = roomtest::RoomTouchAreas;

// The theatre's and the playroom's toys, measured as the kitchen's are.
TEST_F(PlayroomTouchAreas, EveryTouchAreaIsAFingerWideFromBothCameraPlaces) {
    EXPECT_GE(ExpectFingerWide(3, 110), 20) << "instruments, theatre, clouds, radio, robot, machine, balloons, penguin, toys";
}

} // namespace
