#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using KitchenTouchAreas = roomtest::RoomTouchAreas;

// A toddler's fingertip covers about 110 px of a 1920 × 1080 screen: every
// touch area of the kitchen must be at least that in both directions.
TEST_F(KitchenTouchAreas, EveryTouchAreaIsAFingerWideFromBothCameraPlaces) {
    EXPECT_GE(ExpectFingerWide(1, 110), 12) << "the table's food, the counter's things, the oven door, the tap";
}

} // namespace
