/*
 * Plays scripted gestures on the test room and checks the state of the scene as JSON, both during
 * the gesture and after it. Play loads the room, steps one frame, runs the script with its dumps
 * sent to a temporary folder, and returns them by name together with a final capture. The tests
 * find objects by their full path, so finding one also proves what it hangs under: a worn hat and
 * a loose hat have different paths. Names in the tests must therefore match those in the room and
 * script files.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/interaction/TestRoomKits.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"
#include "game/flow/GameManager.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// The character scenarios played on the test room; each "dump" step of a
/// script writes into the test's folder, so the test reads the state in the
/// middle of the gesture as well as at its end.
class CharacterScenario : public ::testing::Test {
protected:
    void SetUp() override { testroom::PrepareRun(SourceDir() + "/data", out.path); }
    void TearDown() override {
        unsetenv("PLAYHOUSE_DATA");
        engine::Application::ResetForTests();
    }

    /// Plays the script on the test room; returns the dumps by name, "end" last.
    std::map<std::string, json> Play(engine::World& world, const std::string& script) {
        testroom::MakeKits(world);
        json room;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scenes/TestRoom.scene.json", room));
        EXPECT_TRUE(engine::SceneLoader::LoadInto(world.CreateScene("TestRoom"), room, "TestRoom"));
        // One frame passes before the script begins, so the first gesture does not meet a room
        // that has never been updated.
        engine::FrameLoop::Step(1.0f / 60);

        json steps;
        EXPECT_TRUE(engine::SceneLoader::ReadJsonFile(SourceDir() + "/data/scripts/" + script, steps));
        std::vector<std::string> names;
        for (auto& step : steps["steps"]) {
            if (step.contains("dump")) {
                // The short name is kept as the key while the step gets a full path: "hat-on.json"
                // is written to the temporary folder but still looked up as "hat-on.json".
                names.push_back(step["dump"]);
                step["dump"] = (out.path / names.back()).string();
            }
            // Swapped for a wait of no length, not erased, since removing a step would upset the
            // loop that is walking over this array.
            if (step.contains("screenshot")) step = json{{"wait", 0}}; // pictures are for people
        }
        playhouse::ScriptRunner runner;
        EXPECT_TRUE(runner.LoadJson(steps, script));
        EXPECT_TRUE(runner.Run());
        std::map<std::string, json> dumps;
        // Indexing by name creates the entry that the file is then read into.
        for (const auto& name : names) EXPECT_TRUE(engine::SceneLoader::ReadJsonFile((out.path / name).string(), dumps[name]));
        // Taken from the live world, which is why the caller owns the world and has to keep it
        // until Play returns.
        dumps["end"] = engine::StateDump::Capture();
        return dumps;
    }

    // Points into the dump that was passed in, so it is valid only as long as that dump; null when
    // no object has the path.
    static const json* Object(const json& dump, const std::string& path) {
        for (const auto& scene : dump["scenes"])
            for (const auto& o : scene["objects"])
                if (o["path"] == path) return &o;
        return nullptr;
    }
    // Gives JSON null when the object or the component is absent. Indexing that result yields null
    // again, so a comparison with an expected value fails as a normal check. Of several components
    // of one type, the first counts.
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        const json* o = Object(dump, path);
        if (!o) return nullptr;
        for (const auto& c : (*o)["components"])
            if (c["type"] == type) return c["fields"];
        return nullptr;
    }
    testsupport::TempDir out;
};

TEST_F(CharacterScenario, AHatGoesOnTheHeadAndTheSameFingerPullsItOff) {
    engine::World world;
    auto dumps = Play(world, "CharacterHat.json");
    const std::string matt = "TestRoom:/Characters/Matt";
    const std::string worn = matt + "/View/Figure/Body/Head/HeadPivot/PartyHat";
    const json& on = dumps["hat-on.json"];
    // An assertion, because the checks that follow are meaningless if the hat is not there.
    ASSERT_TRUE(Object(on, worn)) << "the hat hangs on the head pivot";
    EXPECT_EQ(Fields(on, worn, "InteractableWearable")["IsWeared"], true);
    EXPECT_EQ(Fields(on, worn, "InteractableWearable")["bodyPart"], "HEAD");
    EXPECT_EQ(Fields(on, matt, "Character")["HeadInteractable"], worn);
    // The hat hides the top hair, and taking it off must show it again, as checked at the end.
    EXPECT_EQ((*Object(on, matt + "/View/Figure/Body/Head/TopHair"))["active"], false);
    // Tests only that the component exists in the dump, not whether it is enabled.
    EXPECT_EQ(Fields(on, matt + "/HeadTouchDetector", "BoxCollider2D").is_null(), false);

    const json& end = dumps["end"];
    const std::string loose = "TestRoom:/HatShelf/PartyHat";
    ASSERT_TRUE(Object(end, loose)) << "back under the shelf it came from";
    EXPECT_EQ(Fields(end, loose, "InteractableWearable")["IsWeared"], false);
    EXPECT_EQ(Fields(end, loose + "/Touch", "InteractableDragAndDrop")["IsDragging"], false);
    EXPECT_TRUE(Fields(end, matt, "Character")["HeadInteractable"].is_null());
    EXPECT_EQ((*Object(end, matt + "/View/Figure/Body/Head/TopHair"))["active"], true);
    const json& hat = *Object(end, loose);
    EXPECT_GT(hat["position"][0].get<float>(), 2.5f) << "dragged away to the shelf's side";
    const json& character = *Object(end, matt);
    // Pulling the hat must not drag its wearer along, so the character may be at most 0.2 from
    // where it stood.
    EXPECT_NEAR(character["position"][0].get<float>(), -0.3f, 0.2f) << "the character stays where it was";
}

TEST_F(CharacterScenario, ACharacterIsSeatedTappedAndDraggedOffInOneMovement) {
    engine::World world;
    auto dumps = Play(world, "CharacterSeat.json");
    const json& seated = dumps["seated.json"];
    const std::string onSeat = "TestRoom:/Chair/SeatAnchor/Gus";
    // Finding Gus under the seat's anchor shows that the capture changed his parent, not just his
    // position.
    ASSERT_TRUE(Object(seated, onSeat));
    EXPECT_EQ(Fields(seated, onSeat, "Character")["IsCaptured"], true);
    EXPECT_EQ(Fields(seated, "TestRoom:/Chair/Seat", "CaptureCharacter")["IsSomeoneCaptured"], true);
    EXPECT_EQ(Fields(seated, onSeat, "Rigidbody")["isKinematic"], true);
    EXPECT_EQ(Fields(seated, onSeat + "/View", "Animator")["currentState"], "SitDown");

    const json& end = dumps["end"];
    const std::string gus = "TestRoom:/Characters/Gus";
    // The release has to put him back under his former parent, not leave him at the scene's root.
    ASSERT_TRUE(Object(end, gus)) << "back among the characters";
    EXPECT_EQ(Fields(end, gus, "Character")["IsCaptured"], false);
    EXPECT_EQ(Fields(end, "TestRoom:/Chair/Seat", "CaptureCharacter")["IsSomeoneCaptured"], false);
    EXPECT_EQ(Fields(end, gus, "Rigidbody")["isKinematic"], false);
    // A release alone leaves the body without gravity; it is the end of the drag that turns it on.
    EXPECT_EQ(Fields(end, gus, "Rigidbody")["useGravity"], true) << "the drag that followed ended";
    EXPECT_EQ(Fields(end, gus + "/Touch", "InteractableDragAndDrop")["IsDragging"], false);
    EXPECT_EQ(Fields(end, gus + "/View", "Animator")["currentState"], "Idle");
    // The finger ends left of the chair, so a character dropped at the seat would fail here.
    EXPECT_LT((*Object(end, gus))["position"][0].get<float>(), 0.0f) << "left of the chair, where the finger went";
}

} // namespace
