/*
 * Plays input scripts against the whole test room and checks the state the game leaves behind. Run
 * fills the world with the kits and the TestRoom scene, points the script's dumps at a temporary
 * folder, lets ScriptRunner play it, and hands back the dumps by name together with one taken at
 * the end. The tests look up single components in those dumps through At and compare fields,
 * positions and layers. The times and places they expect depend on the script and scene files, so
 * a change there can call for a change here.
 */
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "tests/game/interaction/TestRoomKits.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

/// The kitchen corner of the test room played through the runner; the
/// named dumps of a script land in the test's folder.
class FoodScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("PLAYHOUSE_SOURCE_DIR");
        data = std::string(source ? source : ".") + "/data";
        testroom::PrepareRun(data, out.path.string());
    }
    void TearDown() override {
        // The environment variable and the Application state outlast the fixture, so they are
        // cleared for the tests that follow in the same process.
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }

    // Call it once per test, since the scene goes into the fixture's world and is not unloaded.
    // The checks are EXPECT because ASSERT needs a function returning void, so a failed load is
    // reported but the run still goes on.
    std::map<std::string, json> Run(const std::string& scriptName) {
        testroom::MakeKits(world);
        json room, script;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scenes/TestRoom.scene.json", room));
        EXPECT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom"));
        engine::FrameLoop::Step(1.0f / 60);
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(data + "/scripts/" + scriptName, script));
        std::map<std::string, json> dumps;
        for (auto& step : script["steps"]) {
            // A zero wait keeps the step in its place but takes no picture. A step with both keys
            // loses its dump too, because it is replaced before the dump is looked for.
            if (step.contains("screenshot")) step = json{{"wait", 0}};
            if (!step.contains("dump")) continue;
            const std::string name = step["dump"];
            // The null entry marks which files to read back once the runner has written them.
            dumps[name] = nullptr;
            step["dump"] = (out.path / name).string();
        }
        playhouse::ScriptRunner runner;
        EXPECT_TRUE(runner.LoadJson(script, scriptName));
        EXPECT_TRUE(runner.Run());
        for (auto& [name, dump] : dumps) EXPECT_TRUE(engine::SceneLoader::ReadJsonFile((out.path / name).string(), dump));
        dumps["end"] = engine::StateDump::Capture();
        return dumps;
    }

    /// The fields of component `type` on `path`, and the object itself under "object".
    static json At(const json& dump, const std::string& path, const std::string& type) {
        for (const auto& scene : dump["scenes"])
            for (const auto& o : scene["objects"]) {
                if (o["path"] != path) continue;
                for (const auto& c : o["components"])
                    if (c["type"] == type) return {{"fields", c["fields"]}, {"object", o}};
            }
        // A missing object or component fails the test but still returns both keys, holding empty
        // objects.
        ADD_FAILURE() << "no " << type << " on " << path;
        return {{"fields", json::object()}, {"object", json::object()}};
    }

    engine::World world;
    testsupport::TempDir out;
    std::string data;
};

TEST_F(FoodScenario, GusEatsTheCookieUntilItIsGoneAndItPopsInAgain) {
    auto dumps = Run("TestRoomFeed.json");
    const std::string cookie = "TestRoom:/Kitchen/Cookie";
    // A dump name the script does not write would become a null entry in the map, so the names
    // used here must match the script's.
    const json bite = At(dumps["feed-bite.json"], cookie, "InteractableEatable")["fields"];
    EXPECT_EQ(bite["foodState"], 1) << "one bite 1.5 s over the head";
    EXPECT_EQ(bite["eatingCharacter"], "TestRoom:/Characters/Gus");
    EXPECT_EQ(At(dumps["feed-bite.json"], cookie + "/View", "Transform")["object"]["layer"], 31);

    const json& gone = dumps["feed-gone.json"];
    EXPECT_EQ(At(gone, cookie + "/Touch", "InteractableDragAndDrop")["fields"]["IsDragging"], false)
        << "the finger no longer holds it";
    EXPECT_EQ(At(gone, cookie + "/View", "Transform")["object"]["layer"], 0);
    // The cookie is whole again before its pop-in has finished: busy and state 0 hold at the same
    // time.
    EXPECT_EQ(At(gone, cookie, "Interactable")["fields"]["isBusy"], true) << "popping in";
    EXPECT_EQ(At(gone, cookie, "InteractableEatable")["fields"]["foodState"], 0);

    const json end = At(dumps["end"], cookie, "Interactable");
    EXPECT_EQ(end["fields"]["isBusy"], false);
    const json& position = end["object"]["position"];
    EXPECT_NEAR(position[0].get<float>(), -2.2f, 0.15f) << "back at its start, not where the finger let go";
    // Height is left out, because a respawned thing settles onto the floor.
    EXPECT_NEAR(position[2].get<float>(), -4.3f, 0.15f);
    EXPECT_EQ(At(dumps["end"], cookie + "/View/Stage0", "Transform")["object"]["active"], true);
}

TEST_F(FoodScenario, TheJugFillsTheGlassesItIsHeldOver) {
    auto dumps = Run("TestRoomPour.json");
    const std::string jug = "TestRoom:/Kitchen/Jug";
    EXPECT_EQ(At(dumps["pour-tipping.json"], jug, "InteractableServing")["fields"]["IsBusy"], true);
    const json& end = dumps["end"];
    EXPECT_EQ(At(end, "TestRoom:/Kitchen/Glass0", "InteractableEatable")["fields"]["foodState"], 0) << "full";
    EXPECT_EQ(At(end, "TestRoom:/Kitchen/Glass0/View/Stage0", "Transform")["object"]["active"], true);
    EXPECT_EQ(At(end, jug, "InteractableServing")["fields"]["IsBusy"], false);
    EXPECT_EQ(At(end, jug + "/Touch", "InteractableDragAndDrop")["fields"]["IsDragging"], false);
    const json view = At(end, jug + "/View", "Transform")["object"];
    // The view is measured against the jug's own height, so the check does not depend on what the
    // jug rests on.
    EXPECT_NEAR(view["position"][1].get<float>(), At(end, jug, "Transform")["object"]["position"][1].get<float>(), 0.05f)
        << "upright and back at the jug's origin";
}

TEST_F(FoodScenario, GusSmilesAtRestOpensHisMouthForEachBiteAndHasTheCookieAtHisMouth) {
    auto dumps = Run("TestRoomFace.json");
    const std::string gus = "TestRoom:/Characters/Gus", head = gus + "/View/Figure/Body/Head";
    const std::string cookie = "TestRoom:/Kitchen/Cookie";
    auto active = [&](const json& dump, const std::string& path) {
        return At(dump, path, "Transform")["object"]["active"].get<bool>();
    };
    auto position = [&](const json& dump, const std::string& path) {
        const json p = At(dump, path, "Transform")["object"]["position"];
        return engine::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    };
    EXPECT_FALSE(active(dumps["face-rest.json"], head + "/Mouth")) << "closed at rest";
    EXPECT_TRUE(active(dumps["face-rest.json"], head + "/Smile")) << "a smile at rest";

    int open = 0, closedBetweenBites = 0, atMouth = 0;
    for (int i = 0; i < 24; ++i) {
        // Frame numbers are padded to two digits: 7 gives face-eating-07.json and 12 gives
        // face-eating-12.json.
        const std::string name = "face-eating-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".json";
        SCOPED_TRACE(name);
        const json& dump = dumps[name];
        const json eatable = At(dump, cookie, "InteractableEatable")["fields"];
        const bool mouthOpen = active(dump, head + "/Mouth");
        EXPECT_NE(mouthOpen, active(dump, head + "/Smile")) << "one mouth at a time";
        const int bites = eatable["foodState"].get<int>();
        // Only frames between the first and the second bite count here, and both totals must reach
        // 3, so a mouth stuck open or shut fails.
        if (bites == 1) (mouthOpen ? open : closedBetweenBites)++;
        if (eatable["eatingCharacter"] != gus) continue;
        const engine::Vector3 mouth = position(dump, head + "/Mouth");
        // The view on show has the same index as the bites taken. With every stage eaten there
        // would be no such view and the lookup would fail, so these dumps have to end before that.
        const engine::Vector3 food = position(dump, cookie + "/View/Stage" + std::to_string(bites));
        // Near frames are counted and not demanded one by one, since the food needs some frames to
        // come down: 18 of 24 are enough.
        if ((food - mouth).magnitude() < 0.25f) ++atMouth;
        // The cookie's root stays with the finger while its view moves to the mouth, so the two
        // distances are measured separately.
        EXPECT_GT((position(dump, cookie) - mouth).magnitude(), 0.3f) << "the finger holds it over the head";
    }
    EXPECT_GE(open, 3) << "open for the bite, frames after it";
    EXPECT_GE(closedBetweenBites, 3) << "and closed between the chews";
    EXPECT_GE(atMouth, 18) << "held at the mouth once it has come down to it";

    const json& after = dumps["face-after.json"];
    EXPECT_FALSE(active(after, head + "/Mouth"));
    EXPECT_TRUE(active(after, head + "/Smile"));
    EXPECT_LT((position(after, cookie + "/View") - position(after, cookie)).magnitude(), 0.01f)
        << "let go, the cookie's view is back on the cookie";
}

} // namespace
