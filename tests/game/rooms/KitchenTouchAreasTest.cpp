#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using KitchenTouchAreas = roomtest::RoomTouchAreas;

// Every touch area of the kitchen must be a finger wide in both directions.
TEST_F(KitchenTouchAreas, EveryTouchAreaIsAFingerWideFromBothCameraPlaces) {
    RoomController* kitchen = LoadRoom(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(kitchen && kitchen->RoomView && camera);
    ASSERT_EQ(engine::Screen::width, 1920);

    int areas = 0;
    for (float x : {SceneController::ArrivalX(1), SceneController::PanX(1)})
        areas += ExpectFingerWide(*camera, kitchen->RoomView.get(), x);
    EXPECT_GE(areas, 12) << "the table's food, the counter's things, the oven door, the tap";
}

} // namespace
