/*
 * Feeds a cookie to Coco in the furnished play scene and checks state dumps taken along the way,
 * then checks in a second test that the things in the rooms start within sight of their own room.
 * The fixture holds the world itself: Load reads the scene file into it and steps one frame, and
 * Run builds on Load, places the character, plays the script and returns the dumps by name. Both
 * need the data path that SetUp fills in. The checks on the feeding read only the returned dumps,
 * while the second test works on the live objects.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

using testsupport::FindComponent;
using testsupport::FindObject;

/// The furnished play scene. Run() stands Coco in the kitchen, the way
/// characters join a room, and plays data/scripts/PlaySceneFeed.json: it
/// walks to the kitchen and holds the cookie from the table over her head.
class FurnishedPlayScene : public ::testing::Test {
protected:
    // Without PLAYHOUSE_SOURCE_DIR the data is looked for under the current directory, so the test
    // must then be started from the source root.
    void SetUp() override {
        const char* source = std::getenv("PLAYHOUSE_SOURCE_DIR");
        data = std::string(source ? source : ".") + "/data";
        testroom::PrepareRun(data, out.path.string());
        SceneController::ResetForTests();
    }
    // The environment belongs to the whole process, so a PLAYHOUSE_DATA left set would still be
    // seen by tests that run after this one.
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }

    /// The play scene as the game ships it, after its first frame.
    SceneController* Load() {
        testroom::MakeKits(world);
        json scene;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scenes/PlayScene.scene.json", scene));
        engine::Scene* play = world.CreateScene("PlayScene");
        EXPECT_TRUE(engine::SceneLoader::LoadInto(play, scene, "PlayScene"));
        world.SetActiveScene(play);
        engine::FrameLoop::Step(1.0f / 60);
        // The expectations above do not stop the function when a file fails to load, so callers
        // check this pointer for null themselves.
        return world.FindObjectOfType<SceneController>();
    }

    // Returns the dumps keyed by the names the script uses, plus "end". The map is empty when the
    // kitchen or Coco is missing; the fatal ASSERT macros need a void function, so the caller
    // asserts on the empty map instead.
    std::map<std::string, json> Run() {
        SceneController* controller = Load();
        json script;
        RoomController* kitchen = controller ? controller->GetRoom(1) : nullptr;
        Character* coco = nullptr;
        for (Character* c : world.FindObjectsOfType<Character>())
            if (c->CharacterName == CharacterName::COCO) coco = c;
        EXPECT_TRUE(kitchen && coco);
        // x comes to 11.9, which is 2.4 to the right of the camera place at 9.5 that the test
        // expects in kitchen.json.
        if (!kitchen || !coco) return {};
        // In front of the table, in the half of the kitchen the camera pans to.
        coco->transform()->SetPosition({9.5f + 2.4f, 0.02f, -2.2f});
        // Joining is skipped if she already counts as being in the room, so she is not joined a
        // second time.
        if (!kitchen->CheckIfCharacterIsInRoom(coco)) kitchen->OnCharacterJoined(coco);
        engine::FrameLoop::Step(1.0f / 60);

        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scripts/PlaySceneFeed.json", script));
        std::map<std::string, json> dumps;
        // Steps are taken by reference because the dump path is rewritten inside the script
        // itself. "feed-bite.json" becomes a path in the temporary directory, while the map keeps
        // the short name as its key. The name is copied first, since the assignment overwrites the
        // string it came from.
        for (auto& step : script["steps"])
            if (step.contains("dump")) {
                const std::string name = step["dump"];
                dumps[name] = nullptr;
                step["dump"] = (out.path / name).string();
            }
        playhouse::ScriptRunner runner;
        EXPECT_TRUE(runner.LoadJson(script, "PlaySceneFeed.json"));
        EXPECT_TRUE(runner.Run());
        // The null placeholders can be filled only now, because the files come from the run that
        // has just ended.
        for (auto& [name, dump] : dumps) EXPECT_TRUE(engine::SceneLoader::ReadJsonFile((out.path / name).string(), dump));
        // The last state is taken straight from the live world, after the script's final step, and
        // needs no file.
        dumps["end"] = engine::StateDump::Capture();
        return dumps;
    }

    // Returns a copy, so the result does not depend on the dump. A missing component is recorded
    // as a failure with its path, and a key looked up directly on the returned empty object gives
    // null, so the comparison fails too.
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        const json* o = FindObject(dump, path);
        const json* c = o ? FindComponent(*o, type) : nullptr;
        if (!c) {
            ADD_FAILURE() << "no " << type << " on " << path;
            return json::object();
        }
        return (*c)["fields"];
    }
    static json Object(const json& dump, const std::string& path) {
        const json* o = FindObject(dump, path);
        if (!o) ADD_FAILURE() << "no " << path;
        return o ? *o : json::object();
    }

    // Members are destroyed in reverse order and only after TearDown, so the world still exists
    // while the application is reset.
    engine::World world;
    testsupport::TempDir out;
    std::string data;
};

TEST_F(FurnishedPlayScene, CocoEatsTheKitchenCookieUntilItIsGoneAndItPopsInAgainOnTheTable) {
    auto dumps = Run();
    ASSERT_FALSE(dumps.empty());
    const std::string cookie = "PlayScene:/Rooms/Room1/View/Props/Cookie";
    const std::string coco = "PlayScene:/Rooms/Room1/Coco";

    // References into a std::map stay valid while later lookups add entries, so this one can be
    // held across the other dumps.
    const json& kitchen = dumps["kitchen.json"];
    EXPECT_EQ(kitchen["gameState"], "Playing");
    EXPECT_NEAR(Object(kitchen, "PlayScene:/Main Camera")["position"][0].get<float>(), 9.5f, 1e-3f);
    // The list is searched as text, so Coco's position among the characters does not matter.
    EXPECT_TRUE(Fields(kitchen, "PlayScene:/Rooms/Room1", "RoomController")["RoomCharacters"].dump().find(coco) !=
                std::string::npos);
    const json start = Object(kitchen, cookie)["position"];
    EXPECT_NEAR(start[1].get<float>(), 1.18f, 0.05f) << "resting on the table top";

    const json bite = Fields(dumps["feed-bite.json"], cookie, "InteractableEatable");
    EXPECT_EQ(bite["foodState"], 1) << "one bite after 1.5 s over the head";
    EXPECT_EQ(bite["eatingCharacter"], coco);
    EXPECT_EQ(Object(dumps["feed-bite.json"], cookie + "/View")["layer"], 31) << "drawn on top while held";

    // Here the food state is already back from 1 to 0 while the cookie is still busy; the "end"
    // dump must show the busy flag cleared as well.
    const json& gone = dumps["feed-gone.json"];
    EXPECT_EQ(Fields(gone, cookie + "/Touch", "InteractableDragAndDrop")["IsDragging"], false)
        << "the last bite takes it out of the finger";
    EXPECT_EQ(Fields(gone, cookie, "Interactable")["isBusy"], true) << "popping in again";
    EXPECT_EQ(Fields(gone, cookie, "InteractableEatable")["foodState"], 0);

    const json& end = dumps["end"];
    EXPECT_EQ(Fields(end, cookie, "Interactable")["isBusy"], false);
    const json position = Object(end, cookie)["position"];
    for (int axis : {0, 1, 2})
        EXPECT_NEAR(position[axis].get<float>(), start[axis].get<float>(), 0.15f) << "back on the table, axis " << axis;
    EXPECT_EQ(Object(end, cookie + "/View/Stage0")["active"], true) << "whole again";
}

// A room sends back whatever of it its camera cannot show; a start out of
// sight would make a thing jump back and forth for ever.
TEST_F(FurnishedPlayScene, EveryThingStartsWithinItsRoomAndStaysPutWhenTheRoomHides) {
    // Room slots may be empty or have no view, and those are passed over.
    SceneController* controller = Load();
    ASSERT_TRUE(controller);
    int things = 0;
    for (int n = 0; n < SceneController::RoomSlots; ++n) {
        RoomController* room = controller->GetRoom(n);
        if (!room || !room->RoomView) continue;
        for (Interactable* thing : room->RoomView->gameObject()->GetComponentsInChildren<Interactable>(true)) {
            SCOPED_TRACE(thing->gameObject()->name() + " of room " + std::to_string(n));
            // A hidden cluster member has not started yet: it waits where it starts.
            const engine::Vector3 start = thing->DragAndDrop() ? thing->DragAndDrop()->GetInitialPosition()
                                                               : thing->transform()->position();
            EXPECT_TRUE(SceneController::InRoomSight(n, start)) << start.x << ", " << start.y << ", " << start.z;
            EXPECT_FALSE(Interactable::IsOutOfHouse(start));
            // The position is read afresh instead of reusing the start, because the comparison
            // after the exit is exact. The exit is repeated for each thing, so a room with five
            // things is left five times and must not move the one being checked.
            const engine::Vector3 before = thing->transform()->position();
            room->OnRoomExited();
            EXPECT_EQ(thing->transform()->position(), before);
            ++things;
        }
    }
    // Without a minimum count the test would pass when the loops found nothing to check.
    EXPECT_GT(things, 20) << "the rooms are furnished";
}

} // namespace
