#include <string>

#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using RoomTouchAreas = roomtest::RoomTouchAreas;

// Every touch area of a room must be a finger wide both ways, seen from each
// of the room's camera places.
TEST_F(RoomTouchAreas, EveryTouchAreaIsAFingerWideFromEachCameraPlace) {
    struct Case {
        int room;
        int atLeast;
        const char* what;
    };
    const Case cases[] = {
        {1, 12, "the table's food, the counter's things, the oven door, the tap"},
        {2, 9, "the tub and its tap, the bather, the basin's tap, the soap, the toilet's doors and sitter, two ducks"},
        {3, 20, "instruments, theatre, clouds, radio, robot, machine, balloons, penguin, toys"},
        {4, 6, "the bed and its blanket, the pillows, the plushes, the clock, the mobile, the wardrobe, the curtains"},
        {5, 15, "the swing's seat, the rocker, the riders on swing, rocker, skateboard, train and ride, the tree's fruit, the cart's watermelons, the watering can, the bucket"},
    };
    ASSERT_TRUE(LoadRoom(1));
    auto* controller = world.FindObjectOfType<SceneController>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(controller && camera);
    ASSERT_EQ(engine::Screen::width, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        RoomController* room = controller->GetRoom(c.room);
        ASSERT_TRUE(room && room->RoomView);
        int areas = 0;
        for (float x : {SceneController::ArrivalX(c.room), SceneController::PanX(c.room)})
            areas += ExpectFingerWide(*camera, room->RoomView.get(), x);
        EXPECT_GE(areas, c.atLeast) << c.what;
    }
}

} // namespace
