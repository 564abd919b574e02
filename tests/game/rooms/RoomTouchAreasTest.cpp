#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/TempDir.h"

namespace {

/// The play scene as it ships, at 1920 × 1080, seen from each room's camera places.
class RoomTouchAreas : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("PLAYHOUSE_SOURCE_DIR");
        data = std::string(source ? source : ".") + "/data";
        testroom::PrepareRun(data, out.path.string());
        SceneController::ResetForTests();
        engine::Screen::Reset();
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }

    engine::World world;
    testsupport::TempDir out;
    std::string data;
};

/// The touch area's box on the screen: its four corners projected.
struct ScreenBox {
    float width, height;
};
ScreenBox OnScreen(const engine::Camera& camera, const engine::BoxCollider2D& area) {
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const engine::Vector3 local(area.offset.x + sx * area.size.x, area.offset.y + sy * area.size.y, 0);
            const engine::Vector3 s = camera.WorldToScreenPoint(area.transform()->TransformPoint(local));
            minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
    return {maxX - minX, maxY - minY};
}

// A toddler's fingertip covers about 110 px of a 1920 × 1080 screen: every
// touch area of a room must be at least that in both directions.
TEST_F(RoomTouchAreas, EveryTouchAreaIsAFingerWideFromEachCameraPlace) {
    testroom::MakeKits(world);
    nlohmann::json scene;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scenes/PlayScene.scene.json", scene));
    engine::Scene* play = world.CreateScene("PlayScene");
    ASSERT_TRUE(engine::SceneLoader::LoadInto(play, scene, "PlayScene"));
    world.SetActiveScene(play);
    engine::FrameLoop::Step(1.0f / 60);
    auto* controller = world.FindObjectOfType<SceneController>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(controller && camera);
    ASSERT_EQ(engine::Screen::width, 1920);

    struct Case {
        int room;
        int atLeast;
        const char* what;
    };
    const Case cases[] = {
        {1, 12, "the table's food, the counter's things, the oven door, the tap"},
        {2, 9, "the tub and its tap, the bather, the basin's tap, the soap, the toilet's doors and sitter, two ducks"},
        {5, 7, "the swing's seat, the rocker, and the riders on swing, rocker, skateboard, train and ride"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        RoomController* room = controller->GetRoom(c.room);
        ASSERT_TRUE(room && room->RoomView);
        int areas = 0;
        for (float x : {SceneController::ArrivalX(c.room), SceneController::PanX(c.room)}) {
            SCOPED_TRACE("camera x " + std::to_string(x));
            engine::Vector3 at = camera->transform()->position();
            camera->transform()->SetPosition({x, at.y, at.z});
            std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
                if (const auto* area = t->gameObject()->GetComponent<engine::BoxCollider2D>()) {
                    const engine::Vector3 centre = camera->WorldToScreenPoint(t->position());
                    // Only what this place shows; the other place answers for the rest.
                    if (centre.x >= 0 && centre.x <= 1920 && centre.y >= 0 && centre.y <= 1080) {
                        const ScreenBox box = OnScreen(*camera, *area);
                        SCOPED_TRACE(t->gameObject()->name() + " under " + t->parent()->gameObject()->name());
                        EXPECT_GE(std::min(box.width, box.height), 110.0f) << box.width << " x " << box.height << " px";
                        ++areas;
                    }
                }
                for (engine::Transform* child : t->children()) visit(child);
            };
            visit(room->RoomView.get());
        }
        EXPECT_GE(areas, c.atLeast) << c.what;
    }
}

} // namespace
