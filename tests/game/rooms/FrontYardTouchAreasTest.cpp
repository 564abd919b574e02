#include "game/props/FrontyardStar.h"
#include "game/props/Frontyard_Tree.h"
#include "game/props/Frogs.h"
#include "game/props/Plant.h"
#include "game/props/Windmill.h"
#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using FrontYardTouchAreas = roomtest::RoomTouchAreas;

TEST_F(FrontYardTouchAreas, EveryTouchAreaIsAFingerWideAndEveryTapToyHasOne) {
    RoomController* yard = LoadRoom(0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(yard && yard->RoomView && camera);
    ASSERT_EQ(engine::Screen::width, 1920);
    const int areas = ExpectFingerWide(*camera, yard->RoomView.get(), SceneController::ArrivalX(0));
    EXPECT_GE(areas, 10) << "the tree, star, frogs, plant, windmill and the things to pick up";

    // A tap toy answers taps through a touch area on itself or below it.
    auto touchable = [](const engine::Component* toy) {
        return toy && toy->gameObject()->GetComponentInChildren<engine::BoxCollider2D>() != nullptr;
    };
    engine::GameObject* view = yard->RoomView->gameObject();
    EXPECT_TRUE(touchable(view->GetComponentInChildren<Frontyard_Tree>()));
    EXPECT_TRUE(touchable(view->GetComponentInChildren<FrontyardStar>()));
    EXPECT_TRUE(touchable(view->GetComponentInChildren<Frogs>()));
    EXPECT_TRUE(touchable(view->GetComponentInChildren<Plant>()));
    EXPECT_TRUE(touchable(view->GetComponentInChildren<Windmill>()));
}

} // namespace
