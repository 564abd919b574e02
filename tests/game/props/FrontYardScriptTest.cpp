/*
 * Checks the front yard props in a scripted run of the play scene rather than on hand-built
 * objects. The tests send no input: they read named JSON dumps of the scene and compare component
 * fields, active flags and positions. Several tests read two or more dumps in turn to follow a
 * prop from one state to the next.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

// A string literal cannot be a template argument, so the file name lives in a named constexpr
// array.
constexpr char YardWalk[] = "PlaySceneFrontYard.json";
using FrontYardScript = gametest::PlaySceneRun<YardWalk>;

// The helpers below put this prefix before the path, so the tests name objects relative to the
// room's view.
const std::string Room = "PlayScene:/Rooms/Room0/View/";
const std::string Tree = "Frontyard_Tree/CrownReceiver";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsOf(dump, Room + path, type);
}
bool Active(const json& dump, const std::string& path) { return testsupport::IsActive(dump, Room + path); }
// Gives null JSON for an object that is not in the dump, so callers must check before indexing.
json Position(const json& dump, const std::string& path) {
    const json* object = FindObject(dump, Room + path);
    return object ? (*object)["position"] : json();
}

TEST_F(FrontYardScript, ATapOnTheTreeShowsItsSingingBirdAndASecondTapMeanwhileDoesNothing) {
    const json bird = Dump("yard-bird.json");
    // Converting a null value to bool throws in the JSON library, so a missing component is caught
    // here as a plain test failure.
    ASSERT_FALSE(Fields(bird, Tree, "Frontyard_Tree").is_null());
    EXPECT_TRUE(Fields(bird, Tree, "Frontyard_Tree")["isBusy"].get<bool>());
    EXPECT_TRUE(Active(bird, "Frontyard_Tree/Bird"));
    EXPECT_TRUE(Active(bird, "Frontyard_Tree/FallingLeaves"));
    const json rest = Dump("yard-tree-rest.json");
    EXPECT_FALSE(Fields(rest, Tree, "Frontyard_Tree")["isBusy"].get<bool>()) << "the second tap did not start again";
    EXPECT_FALSE(Active(rest, "Frontyard_Tree/Bird"));
}

TEST_F(FrontYardScript, TheStarFrogsPlantAndWindmillAnswerTheirTapsAndMashingCountsOnce) {
    const json taps = Dump("yard-taps.json");
    EXPECT_TRUE(Fields(taps, "FrontyardStar", "FrontyardStar")["isAnimating"].get<bool>());
    EXPECT_EQ(Fields(taps, "Frogs", "Frogs")["numTap"].get<int>(), 1) << "taps while a frog springs are ignored";
    EXPECT_TRUE(Fields(taps, "Frogs", "Frogs")["isBusy"].get<bool>());
    EXPECT_TRUE(Fields(taps, "PottedPlant", "Plant")["isBusy"].get<bool>());
    EXPECT_GT(Fields(taps, "Windmill", "Windmill")["speed"].get<float>(), 14.0f) << "three taps, each one counts";
    EXPECT_EQ(Fields(Dump("yard-frog2.json"), "Frogs", "Frogs")["numTap"].get<int>(), 2) << "the next frog's turn";
}

TEST_F(FrontYardScript, ALollipopThrownIntoTheTreeIsThrownBackOut) {
    const std::string lollipop = "Props/ToyShelf/Lollipop";
    const json caught = Dump("yard-caught.json");
    // An object reference is dumped as its full scene path, hence the prefix; an empty reference
    // is dumped as null.
    EXPECT_EQ(Fields(caught, Tree, "Frontyard_Tree")["capturedInteractable"], Room + lollipop);
    const json thrown = Dump("yard-thrown.json");
    EXPECT_TRUE(Fields(thrown, Tree, "Frontyard_Tree")["capturedInteractable"].is_null());
    const json end = Dump("yard-end.json");
    const json at = Position(end, lollipop);
    ASSERT_FALSE(at.is_null());
    // Together the bounds require x between -1 and 4.5 and a height under 0.5.
    EXPECT_GT(at[0].get<float>(), -1.0f) << "it landed in the yard, well right of the tree and of its bench";
    EXPECT_LT(at[0].get<float>(), 4.5f) << "where the child still sees it";
    EXPECT_LT(at[1].get<float>(), 0.5f) << "on the ground, not in the leaves";
    EXPECT_FALSE(Fields(end, lollipop, "Interactable")["isBusy"].get<bool>());
}

} // namespace
