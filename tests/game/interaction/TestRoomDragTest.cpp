/*
 * Runs the engine inside the test process, once with a scripted drag in the real test room and
 * once with small scenes written for the purpose. In the first test a recording component replaces
 * a receiver in the room's JSON before loading, and the state dump taken after the script shows
 * what it received. The second applies the scene setting at two different moments and expects the
 * same pair of scenes. The fixture gives each test a temporary output directory and resets the
 * application state afterwards.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "game/flow/GameManager.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/Interactable.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::string SourceDir() {
    // Falls back to the current directory, so without the variable the tests have to be started
    // from the source root.
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// Takes every object dropped on it and lists them, so the dump shows it.
class DropProbe : public engine::Component, public IDragAndDropEvents {
public:
    // Only what is listed here shows up under the component's fields in the dump, and the test
    // reads the probe through nothing else.
    static void Fields(engine::FieldTable<DropProbe>& t) {
        t.State("taken", &DropProbe::taken);
        t.State("exits", &DropProbe::exits);
    }
    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override { ++exits; }
    bool OnDragEndedOverThis(Interactable* interactable) override {
        taken.emplace_back(interactable->gameObject());
        interactable->SetBusy(true); // held, as a shelf holds what it takes
        // True tells the drag that the object was accepted. The check at the end of the script
        // test relies on this, because an accepted object does not jump back.
        return true;
    }
    // References to objects appear in the dump as paths, so the test can compare this list with
    // plain strings.
    std::vector<engine::Ref<engine::GameObject>> taken;
    int exits = 0;
};

// The result points into the dump that was passed in, so the dump has to outlive it. An unknown
// path gives null.
const json* FindObject(const json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

const json* FindComponent(const json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

class TestRoomDrag : public ::testing::Test {
protected:
    void SetUp() override {
        testroom::PrepareRun(SourceDir() + "/data", out.path);
        // The altered room names the probe by this string, so it has to be known before the scene
        // is loaded.
        engine::ComponentRegistry::Register<DropProbe>("DropProbe");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the data path set by one test would
        // otherwise reach the next.
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }
    testsupport::TempDir out;
};

// The scenario the README runs, played on the test room with its Pusher
// swapped for a probe; the room is built without the persistent UI, whose
// curtain would cover the first seconds.
TEST_F(TestRoomDrag, ScriptedDragFromTheShelfIsTakenByTheReceiver) {
    engine::World world;
    testroom::MakeKits(world);

    json room;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scenes/TestRoom.scene.json", room));
    // The loops below do nothing if a name in the scene file has changed. This flag turns that
    // silent miss into a clear failure before the script runs.
    bool swapped = false;
    for (auto& group : room["objects"])
        if (group["name"] == "Receivers")
            for (auto& r : group["children"])
                if (r["name"] == "Pusher")
                    for (auto& c : r["components"])
                        if (c["type"] == "RejectInteractable") {
                            // Replaces the whole component entry, including the fields of the old
                            // one, while the object around it keeps its name and place.
                            c = json{{"type", "DropProbe"}};
                            swapped = true;
                        }
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom (probe)"));
    engine::FrameLoop::Step(1.0f / 60);

    playhouse::ScriptRunner runner;
    ASSERT_TRUE(runner.Load(SourceDir() + "/data/scripts/TestRoomDrag.json"));
    ASSERT_TRUE(runner.Run());
    json dump = engine::StateDump::Capture();

    const json* pusher = FindObject(dump, "TestRoom:/Receivers/Pusher");
    ASSERT_TRUE(pusher);
    const json* probe = FindComponent(*pusher, "DropProbe");
    ASSERT_TRUE(probe);
    EXPECT_EQ((*probe)["fields"]["taken"], json::array({"TestRoom:/Shelf/Cup"}));
    EXPECT_EQ((*probe)["fields"]["exits"], 1) << "one exit, just before the drop";

    const json* touch = FindObject(dump, "TestRoom:/Shelf/Cup/Touch");
    ASSERT_TRUE(touch);
    const json& drag = (*FindComponent(*touch, "InteractableDragAndDrop"))["fields"];
    EXPECT_EQ(drag["IsDragging"], false);
    // Shows that the drag was carried over many frames and was not a single jump from start to
    // drop.
    EXPECT_GE(drag["frameCount"].get<int>(), 10);
    // Taken, so it did not jump back to the shelf.
    const json* cup = FindObject(dump, "TestRoom:/Shelf/Cup");
    // Compares the cup's x with the x stored when the drag began. A cup sent back to the shelf
    // would show a difference near zero.
    EXPECT_GT(std::abs((*cup)["position"][0].get<float>() - drag["initialPosition"][0].get<float>()), 1.0f);
}

// Whether the setting comes before the first scene loads or after it is running, First must keep
// index 0 and Room must be added at index 1.
TEST_F(TestRoomDrag, SceneSettingLoadsARoomBesideTheFirstScene) {
    struct Case {
        const char* name;
        bool beforeStart;
    };
    for (const Case c : {Case{"from the command line", true}, Case{"from a script", false}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir data;
        // The build list gives First index 0, which is the scene loaded by number below.
        data.Write("scenes/build.json", R"({"scenes": ["First", "Room"]})");
        data.Write("scenes/First.scene.json", R"({"objects": [{"name": "A"}]})");
        data.Write("scenes/Room.scene.json", R"({"objects": [{"name": "B"}]})");
        // Set again in every round, because each case has a temporary data directory of its own.
        setenv("PLAYHOUSE_DATA", data.path.c_str(), 1);
        engine::Application::ResetForTests();
        engine::Application::SetDataDir(out.path);
        engine::World world;
        if (c.beforeStart) {
            ASSERT_TRUE(engine::RunnerSettings::Apply("scene", "Room"));
        }
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single));
        // One frame for the first scene to load, so that in the script case the setting arrives
        // while a scene is already running.
        engine::FrameLoop::Step(1.0f / 60);
        if (!c.beforeStart) {
            ASSERT_TRUE(engine::RunnerSettings::Apply("scene", "Room"));
        }
        engine::FrameLoop::Run(2);
        ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
        EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), "First");
        EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Room");
        engine::LogCapture log;
        // A name that is not in the build list is refused with false.
        EXPECT_FALSE(engine::RunnerSettings::Apply("scene", "Nowhere"));
    }
}

} // namespace
