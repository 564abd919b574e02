#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// A toddler's fingertip covers about 110 px of a 1920 × 1080 screen.
constexpr float FingerPixels = 110.0f;

/// The play scene as it ships, at 1920 × 1080, for looking at one room's
/// touch areas from its camera places.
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

    /// Loads the play scene and gives the room `number`.
    RoomController* LoadRoom(int number) {
        testroom::MakeKits(world);
        nlohmann::json scene;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scenes/PlayScene.scene.json", scene));
        engine::Scene* play = world.CreateScene("PlayScene");
        EXPECT_TRUE(engine::SceneLoader::LoadInto(play, scene, "PlayScene"));
        world.SetActiveScene(play);
        engine::FrameLoop::Step(1.0f / 60);
        auto* controller = world.FindObjectOfType<SceneController>();
        return controller ? controller->GetRoom(number) : nullptr;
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

    /// With the camera at x, expects every touch area under `view` whose
    /// centre is on the screen to be a finger wide both ways; the other
    /// camera places answer for the rest. Returns how many it looked at.
    static int ExpectFingerWide(engine::Camera& camera, engine::Transform* view, float x) {
        if (std::isnan(x)) return 0; // a room with one camera place
        SCOPED_TRACE("camera x " + std::to_string(x));
        engine::Vector3 at = camera.transform()->position();
        camera.transform()->SetPosition({x, at.y, at.z});
        int areas = 0;
        std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
            if (const auto* area = t->gameObject()->GetComponent<engine::BoxCollider2D>()) {
                const engine::Vector3 centre = camera.WorldToScreenPoint(t->position());
                if (centre.x >= 0 && centre.x <= 1920 && centre.y >= 0 && centre.y <= 1080) {
                    const ScreenBox box = OnScreen(camera, *area);
                    SCOPED_TRACE(t->gameObject()->name() + " under " + t->parent()->gameObject()->name());
                    EXPECT_GE(std::min(box.width, box.height), FingerPixels)
                        << box.width << " x " << box.height << " px";
                    ++areas;
                }
            }
            for (engine::Transform* child : t->children()) visit(child);
        };
        visit(view);
        return areas;
    }

    engine::World world;
    testsupport::TempDir out;
    std::string data;
};

} // namespace roomtest
