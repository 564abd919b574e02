/*
 * Loads the shipped play scene and measures in screen pixels how large things look from a room's
 * camera places. One test walks five rooms and adds up the touch areas that ExpectFingerWide has
 * measured from each place; the other projects the mesh bounds of the stage's instruments.
 * LoadRoom has to run first, because the controller and the main camera are looked up in the scene
 * it loads.
 */
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/rooms/RoomTouchAreas.h"

namespace {

using RoomTouchAreas = roomtest::RoomTouchAreas;

// Every touch area of a room must be a finger wide both ways, seen from each
// of the room's camera places.
TEST_F(RoomTouchAreas, EveryTouchAreaIsAFingerWideFromEachCameraPlace) {
    // The least count keeps a room from passing with nothing measured, for instance when its areas
    // are missing or lie off the screen.
    struct Case {
        int room;
        int atLeast;
        const char* what;
    };
    // The counts cover both camera places together, so an area whose centre shows from both is
    // counted twice.
    const Case cases[] = {
        {1, 12, "the table's food, the counter's things, the oven door, the tap"},
        {2, 9, "the tub and its tap, the bather, the basin's tap, the soap, the toilet's doors and sitter, two ducks"},
        {3, 20, "instruments, theatre, clouds, radio, robot, machine, balloons, penguin, toys"},
        {4, 6, "the bed and its blanket, the pillows, the plushes, the clock, the mobile, the wardrobe, the curtains"},
        {5, 15, "the swing's seat, the rocker, the riders on swing, rocker, skateboard, train and ride, the tree's fruit, the cart's watermelons, the watering can, the bucket"},
    };
    // One load serves all the cases: the number only chooses which room is returned.
    ASSERT_TRUE(LoadRoom(1));
    auto* controller = world.FindObjectOfType<SceneController>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(controller && camera);
    // FingerPixels is measured on a screen of this width, so the limit would mean nothing at
    // another one.
    ASSERT_EQ(engine::Screen::width, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        RoomController* room = controller->GetRoom(c.room);
        ASSERT_TRUE(room && room->RoomView);
        int areas = 0;
        // A place that is NaN adds 0, so a room with a single camera place has to reach its count
        // from that place alone.
        for (float x : {SceneController::ArrivalX(c.room), SceneController::PanX(c.room)})
            areas += ExpectFingerWide(*camera, room->RoomView.get(), x);
        EXPECT_GE(areas, c.atLeast) << c.what;
    }
}

} // namespace

namespace {

struct Drawn {
    float width, height;
};

/// The picture of everything drawn under `view`: its meshes' boxes projected.
Drawn DrawnBox(const engine::Camera& camera, engine::Transform* view) {
    // The limits start inside out, so the first corner sets them. If no mesh is found, width and
    // height come out as minus infinity and the finger check fails.
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (engine::MeshRenderer* renderer : view->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Mesh* mesh = renderer->sharedMesh();
        if (!mesh) continue;
        const engine::Vector3 c = mesh->boundsCenter(), e = mesh->boundsExtents();
        // Extents are half sizes, hence the factors of 1: centre 1 with extent 0.5 gives corners
        // at 0.5 and 1.5. All eight corners are needed, since a turned box can have its outermost
        // point at any of them.
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const engine::Vector3 corner(c.x + sx * e.x, c.y + sy * e.y, c.z + sz * e.z);
                    const engine::Vector3 s = camera.WorldToScreenPoint(renderer->transform()->TransformPoint(corner));
                    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
                    minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
                }
    }
    return {maxX - minX, maxY - minY};
}

// The band's instruments stand side by side on the stage: each must be drawn
// a finger wide both ways, not only touched so.
TEST_F(RoomTouchAreas, TheStagesInstrumentsAreDrawnAFingerWide) {
    ASSERT_TRUE(LoadRoom(3));
    auto* controller = world.FindObjectOfType<SceneController>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(controller && camera);
    RoomController* room = controller->GetRoom(3);
    ASSERT_TRUE(room && room->RoomView);
    engine::Vector3 at = camera->transform()->position();
    // Only x changes; height and distance stay as the scene has them, because both affect the size
    // in pixels.
    camera->transform()->SetPosition({SceneController::ArrivalX(3), at.y, at.z});
    for (const char* name : {"Drum", "Guitar", "Keyboard", "Tambourine", "Trumpet"}) {
        SCOPED_TRACE(name);
        engine::Transform* instrument = room->RoomView->Find(std::string("Props/") + name);
        ASSERT_NE(instrument, nullptr);
        // Only what hangs under the instrument's View is measured.
        engine::Transform* view = instrument->Find("View");
        ASSERT_NE(view, nullptr);
        const auto box = DrawnBox(*camera, view);
        EXPECT_GE(std::min(box.width, box.height), roomtest::FingerPixels) << box.width << " x " << box.height << " px";
    }
}

} // namespace
