/*
 * Plays a recorded script against the real test room and checks the cupboard's storage at four
 * moments. The scene and script are read from the source tree, the script's dump steps are
 * redirected to a temporary folder, and the runner then plays it to the end. The first three
 * moments are read back from the dumps it wrote, the last is captured from the live world. Small
 * lookup helpers find an object by path and then a component's fields by type.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "game/flow/GameManager.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::string SourceDir() {
    // Falls back to the working directory when the variable is not set, so the test can also be
    // started by hand from the source root.
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

// Returns a reference into the dump, so the dump must be a named value that outlives the result. A
// path that is not found records a failure and yields a null value.
const json& Object(const json& dump, const std::string& path) {
    // Static, because the reference returned for a missing object must stay valid after the call.
    static const json none;
    for (const auto& scene : dump["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return o;
    ADD_FAILURE() << "no " << path;
    return none;
}

const json& Fields(const json& object, const std::string& type) {
    static const json none;
    for (const auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << "no " << type;
    return none;
}

engine::Vector3 Position(const json& object) {
    return {object["position"][0].get<float>(), object["position"][1].get<float>(), object["position"][2].get<float>()};
}

// The cupboard of the test room, played through the runner: the cup behind
// the closed door stays put, the tapped door lets it out, and it goes back in.
TEST(TestRoomStorage, CupBehindTheDoorComesOutOnlyOnceItOpensAndGoesBackIn) {
    testsupport::TempDir out;
    testroom::PrepareRun(SourceDir() + "/data", out.path);

    engine::World world;
    testroom::MakeKits(world);
    json room;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scenes/TestRoom.scene.json", room));
    ASSERT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom.scene.json"));
    engine::FrameLoop::Step(1.0f / 60);

    // The script's dumps go into the temp folder.
    json script;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scripts/TestRoomStorage.json", script));
    // Steps without a dump pass through unchanged; a file name such as storage-closed.json becomes
    // a full path in the temporary folder, where `read` looks for it.
    for (auto& step : script["steps"])
        if (step.contains("dump")) step["dump"] = (out.path / step["dump"].get<std::string>()).string();
    std::string scriptFile = out.Write("storage.json", script.dump());
    playhouse::ScriptRunner runner;
    ASSERT_TRUE(runner.Load(scriptFile));
    ASSERT_TRUE(runner.Run());
    auto read = [&](const char* name) {
        json d;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile((out.path / name).string(), d));
        return d;
    };
    const std::string cup = "TestRoom:/Cupboard/Cup", store = "TestRoom:/Cupboard/UpperStore";

    json closed = read("storage-closed.json");
    EXPECT_EQ(Fields(Object(closed, cup), "InteractableStorable")["IsStored"], true) << "the closed door kept it";
    // The cup's place on the shelf, which the later moments are measured from.
    EXPECT_NEAR((Position(Object(closed, cup)) - engine::Vector3(-6.75f, 1.6f, 1.5f)).magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(Fields(Object(closed, store), "ReceiverStorable")["numInteractablesStored"], 2);

    json lifted = read("storage-lifted.json");
    const json& liftedStorable = Fields(Object(lifted, cup), "InteractableStorable");
    EXPECT_EQ(liftedStorable["IsStored"], false);
    EXPECT_TRUE(liftedStorable["receiverOwner"].is_null());
    EXPECT_EQ(Fields(Object(lifted, "TestRoom:/Cupboard/DoorTouch"), "Door")["IsDoorOpen"], true);
    // 2 units towards the camera, then ReleasePositionInZ (-0.3); one frame of
    // steering towards the finger follows in the same frame.
    engine::Vector3 expected =
        engine::Vector3::MoveTowards({-6.75f, 1.6f, 1.5f}, {0, 5, -9.7f}, 2.0f) + engine::Vector3(0, 0, -0.3f);
    // From the shelf to the camera is about 13.51 units, so 2 units along that line change z by
    // -1.66, and with the -0.3 the expected point is about (-5.75, 2.10, -0.46). Depth is held to
    // 0.1, while the whole position gets 0.6 to leave room for the steering.
    EXPECT_NEAR(Position(Object(lifted, cup)).z, expected.z, 0.1f);
    EXPECT_LT((Position(Object(lifted, cup)) - expected).magnitude(), 0.6f);
    // True marks a free space: lifting the cup freed the first one, and the middle one is still
    // taken by the other stored object.
    EXPECT_EQ(Fields(Object(lifted, store), "ReceiverStorable")["AvailableSpacesSmall"],
              json::parse("[true, false, true]"));

    json outside = read("storage-out.json");
    EXPECT_EQ(Fields(Object(outside, cup), "InteractableStorable")["IsStored"], false);
    EXPECT_GT((Position(Object(outside, cup)) - engine::Vector3(-6.75f, 1.6f, 1.5f)).magnitude(), 2.0f);

    // Taken after the runner has finished, from the world still in memory, so this moment needs no
    // dump step in the script.
    json end = engine::StateDump::Capture();
    const json& back = Fields(Object(end, cup), "InteractableStorable");
    EXPECT_EQ(back["IsStored"], true);
    EXPECT_EQ(back["OrderInReceiver"], 0) << "its old slot, the lowest free one";
    // The dump writes the owner as an object path, which is why it can be compared with the
    // store's path directly.
    EXPECT_EQ(back["receiverOwner"], store);
    EXPECT_EQ(Fields(Object(end, store), "ReceiverStorable")["numInteractablesStored"], 2);
    EXPECT_EQ(Fields(Object(end, cup + "/Touch"), "InteractableDragAndDrop")["IsDragging"], false);

    // Environment and application state last as long as the process, so both are put back for the
    // tests that run after this one.
    unsetenv("PLAYHOUSE_DATA");
    engine::Application::ResetForTests();
}

} // namespace
