#pragma once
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

namespace roomtest {

/// The play scene as it ships at 1920 × 1080, to measure a room's touch
/// areas from each of its camera places.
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

    /// The touch area's box on the screen: its four corners projected.
    struct ScreenBox {
        float width, height;
    };
    static ScreenBox OnScreen(const engine::Camera& camera, const engine::BoxCollider2D& area) {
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

    /// Every touch area of room `number` whose centre one of its camera
    /// places shows is at least `minPixels` wide and high from there; the
    /// number of areas measured.
    int ExpectFingerWide(int number, float minPixels) {
        testroom::MakeKits(world);
        nlohmann::json scene;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scenes/PlayScene.scene.json", scene));
        engine::Scene* play = world.CreateScene("PlayScene");
        EXPECT_TRUE(engine::SceneLoader::LoadInto(play, scene, "PlayScene"));
        world.SetActiveScene(play);
        engine::FrameLoop::Step(1.0f / 60);
        auto* controller = world.FindObjectOfType<SceneController>();
        RoomController* room = controller ? controller->GetRoom(number) : nullptr;
        engine::Camera* camera = engine::Camera::main();
        EXPECT_TRUE(room && room->RoomView && camera);
        if (!room || !room->RoomView || !camera) return 0;
        EXPECT_EQ(engine::Screen::width, 1920);

        int areas = 0;
        for (float x : {SceneController::ArrivalX(number), SceneController::PanX(number)}) {
            if (std::isnan(x)) continue;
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
                        EXPECT_GE(std::min(box.width, box.height), minPixels) << box.width << " x " << box.height << " px";
                        ++areas;
                    }
                }
                for (engine::Transform* child : t->children()) visit(child);
            };
            visit(room->RoomView.get());
        }
        return areas;
    }

    engine::World world;
    testsupport::TempDir out;
    std::string data;
};

} // namespace roomtest
