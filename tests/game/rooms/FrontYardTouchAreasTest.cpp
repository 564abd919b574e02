#include <algorithm>
#include <vector>

#include "game/props/FrontyardStar.h"
#include "game/props/Frontyard_Tree.h"
#include "game/props/Frogs.h"
#include "game/props/Plant.h"
#include "game/props/WateringPlant.h"
#include "game/props/Windmill.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/interaction/InteractableDragAndDrop.h"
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

// The drag looks for receivers along the ray from the camera through the held
// thing: one held up in front of the tree's crown or above a flower bed, at
// the heights a finger holds things, must find that receiver.
TEST_F(FrontYardTouchAreas, AThingHeldInFrontOfTheCrownOrOverABedIsOverItsReceiver) {
    RoomController* yard = LoadRoom(0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(yard && yard->RoomView && camera);
    engine::GameObject* view = yard->RoomView->gameObject();
    struct Held {
        const engine::Component* receiver;
        float dx, y;
    };
    std::vector<Held> held;
    auto* tree = view->GetComponentInChildren<Frontyard_Tree>();
    ASSERT_TRUE(tree);
    for (float y : {2.2f, 3.0f}) held.push_back({tree, 0.3f, y});
    const auto beds = view->GetComponentsInChildren<WateringPlant>();
    ASSERT_EQ(beds.size(), 2u);
    for (const WateringPlant* bed : beds)
        for (float dx : {-1.0f, 1.0f})
            for (float y : {1.0f, 2.0f}) held.push_back({bed, dx, y});
    const engine::Vector3 from = camera->transform()->position();
    for (const Held& h : held) {
        // Held things stay within 4.5 m of the camera's x.
        const float x = std::clamp(h.receiver->transform()->position().x + h.dx, -4.4f, 4.4f);
        const engine::Vector3 at(x, h.y, 0.5f);
        SCOPED_TRACE(h.receiver->gameObject()->name() + " held at x " + std::to_string(at.x) + " y " +
                     std::to_string(at.y));
        engine::RaycastHit hits[5];
        const int n = engine::Physics::RaycastNonAlloc(engine::Ray(from, at - from), hits, 100,
                                                       1 << InteractableDragAndDrop::ReceiverLayer);
        bool found = false;
        for (int i = 0; i < n; ++i) found = found || hits[i].collider->gameObject() == h.receiver->gameObject();
        EXPECT_TRUE(found);
    }
}

} // namespace
