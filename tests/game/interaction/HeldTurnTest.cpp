#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

float DegreesBetween(const engine::Vector3& a, const engine::Vector3& b) {
    float cosine = engine::Vector3::Dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.2957795f;
}

/// Watches one held thing after every frame, as it is drawn: how far it
/// turned since the last frame and how far it leans from upright.
class TurnProbe : public engine::Component {
public:
    static void Fields(engine::FieldTable<TurnProbe>&) {}
    engine::Ref<engine::Transform> held;
    engine::Ref<InteractableDragAndDrop> drag;
    float largestTurn = 0, largestLean = 0;
    int heldFrames = 0;
    void LateUpdate() override {
        if (!held || !drag) return;
        engine::Quaternion now = held->rotation();
        if (drag->IsDragging) {
            if (wasHeld) largestTurn = std::max(largestTurn, engine::Quaternion::Angle(last, now));
            largestLean = std::max(largestLean, DegreesBetween(now * engine::Vector3::up(), engine::Vector3::up()));
            ++heldFrames;
        }
        wasHeld = drag->IsDragging;
        last = now;
    }

private:
    bool wasHeld = false;
    engine::Quaternion last;
};

class HeldTurn : public ::testing::Test {
protected:
    void SetUp() override {
        testroom::PrepareRun(SourceDir() + "/data", out.path);
        engine::ComponentRegistry::Register<TurnProbe>("TurnProbe");
    }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }
    testsupport::TempDir out;
};

json Point(float x, float y) { return json::array({x, y}); }

// A toddler's swipe, one big jump a frame: down on the thing, then zigzag
// across the room through the shelf's things, the children and the kitchen
// corner's row and back, then let go.
json FastSwipe(float fromX, float fromY) {
    json steps = json::array({json{{"wait", 11.0}}, json{{"down", Point(fromX, fromY)}}});
    const float xs[] = {800, 950, 1100, 1250, 1400, 1550, 1400, 1200, 1000, 800, 600, 400, 650, 900, 1150, 1400};
    int i = 0;
    for (float x : xs) steps.push_back(json{{"move", Point(x, (i++ % 2) ? 250.0f : 650.0f)}});
    steps.push_back(json{{"wait", 0.2}});
    steps.push_back(json{{"up", Point(1400, 250)}});
    steps.push_back(json{{"wait", 0.5}});
    return json{{"steps", steps}};
}

// What a child holds stays readable: swung hard through what stands in its
// way it may lean a little, but it does not spin or end upside down.
TEST_F(HeldTurn, AThingSwungFastThroughTheRoomStaysNearlyUprightInTheHand) {
    struct Case {
        const char* path;
        float x, y;
    };
    for (const Case c : {Case{"Kitchen/Cookie", 657, 212}, Case{"Shelf/Cup", 635, 608}, Case{"Kitchen/Broccoli", 795, 212}}) {
        SCOPED_TRACE(c.path);
        engine::World world;
        testroom::MakeKits(world);
        json room;
        ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scenes/TestRoom.scene.json", room));
        ASSERT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom.scene.json"));
        engine::FrameLoop::Step(1.0f / 60);

        engine::GameObject* thing = engine::StateDump::Find(std::string("TestRoom:/") + c.path);
        ASSERT_TRUE(thing);
        engine::GameObject* touch = engine::StateDump::Find(std::string("TestRoom:/") + c.path + "/Touch");
        ASSERT_TRUE(touch);
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<TurnProbe>();
        probe->held = thing->transform();
        probe->drag = touch->GetComponent<InteractableDragAndDrop>();
        ASSERT_TRUE(probe->drag);

        playhouse::ScriptRunner runner;
        ASSERT_TRUE(runner.LoadJson(FastSwipe(c.x, c.y), "fast swipe"));
        ASSERT_TRUE(runner.Run());
        ASSERT_GE(probe->heldFrames, 15) << "the swipe must have carried it";
        EXPECT_LE(probe->largestTurn, 10.0f) << "degrees in one frame";
        EXPECT_LE(probe->largestLean, 25.0f) << "degrees from upright";
    }
}

} // namespace
