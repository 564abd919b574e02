/*
 * Checks the back yard of the play scene through JSON dumps taken at named moments of a scripted
 * walk. Each test loads one or more dumps and reads component fields, active flags and heights of
 * objects by their path. Most tests compare an earlier moment with a later one, such as a can that
 * is pouring and the same can once it is done. Nothing is simulated in the test bodies themselves,
 * so a change to the walk or its dump names has to be matched here.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindObject;

namespace {

// A named array is needed because a string literal cannot be used directly as a template argument.
constexpr char BackYardWalk[] = "PlaySceneBackYard.json";
using BackYardScript = gametest::PlaySceneRun<BackYardWalk>;

// The helpers below put this prefix before each path, so the tests write paths relative to the
// room's view.
const std::string Room = "PlayScene:/Rooms/Room5/View/";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsOf(dump, Room + path, type);
}
bool Active(const json& dump, const std::string& path) { return testsupport::IsActive(dump, Room + path); }
// Height is the second entry of the position array. A missing object gives -100, so a check such
// as "above 1.9" fails cleanly instead of reading through a null pointer.
float Y(const json& dump, const std::string& path) {
    const json* object = FindObject(dump, Room + path);
    return object ? (*object)["position"][1].get<float>() : -100.0f;
}

TEST_F(BackYardScript, AFruitPickedOffTheTreeRustlesItAndIsEatenByTheChildItIsHeldTo) {
    const json picked = Dump("backyard-picked.json");
    // Which kind grows first is the seed's choice.
    const char* kinds[] = {"Apples/Apple", "Pears/Pear", "Limes/Lime"};
    // The group number picks the path, so it is checked against the three entries before it is
    // used as an index. Kind 1, for example, leads to "Backyard_Tree/Fruits/Pears/Pear0".
    const int kind = Fields(picked, "Backyard_Tree", "Backyard_Tree")["actualFruitGroup"].get<int>();
    ASSERT_TRUE(kind >= 0 && kind < 3);
    const std::string fruit = std::string("Backyard_Tree/Fruits/") + kinds[kind];
    const std::string first = fruit + "0";
    // Asserted first because reading a bool out of a null JSON value throws, which would hide the
    // real cause: a wrong path or type.
    ASSERT_FALSE(Fields(picked, first, "BackyardFruit").is_null());
    EXPECT_FALSE(Fields(picked, first, "BackyardFruit")["IsOnTree"].get<bool>());
    EXPECT_TRUE(Active(picked, "Backyard_Tree/FallingLeaves")) << "the leaves rustle down";
    const json eaten = Dump("backyard-eating.json");
    EXPECT_FALSE(Active(eaten, first)) << "eaten up";
    EXPECT_EQ(Fields(eaten, "Backyard_Tree", "Backyard_Tree")["fruitsDisposed"].get<int>(), 1);
    EXPECT_TRUE(Active(eaten, fruit + "1")) << "the others still hang there";
}

TEST_F(BackYardScript, TheWateringCanDroppedOnAHeadPoursAndIsFreeAgainAfterwards) {
    const json pouring = Dump("backyard-can.json");
    EXPECT_TRUE(Fields(pouring, "WateringCan", "Interactable")["isBusy"].get<bool>());
    EXPECT_TRUE(Active(pouring, "WateringCan/Splash"));
    // The height is read from the view, the part that is lifted for the pour.
    EXPECT_GT(Y(pouring, "WateringCan/View"), 1.9f) << "held above the child's head";
    const json done = Dump("backyard-can-done.json");
    EXPECT_FALSE(Fields(done, "WateringCan", "Interactable")["isBusy"].get<bool>());
    EXPECT_FALSE(Active(done, "WateringCan/Splash"));
}

TEST_F(BackYardScript, TheBucketFillsAtThePoolEdgeAndPoursItsWaterOverAHead) {
    const json filled = Dump("backyard-refill.json");
    EXPECT_TRUE(Fields(filled, "Bucket", "Bucket")["isFullOfWater"].get<bool>());
    EXPECT_TRUE(Active(filled, "Bucket/View/Water"));
    const json poured = Dump("backyard-bucket.json");
    EXPECT_FALSE(Fields(poured, "Bucket", "Bucket")["isFullOfWater"].get<bool>()) << "emptied over the head";
    EXPECT_FALSE(Active(poured, "Bucket/View/Water"));
    EXPECT_TRUE(Active(poured, "Bucket/Splash"));
    EXPECT_FALSE(Fields(Dump("backyard-bucket-done.json"), "Bucket", "Interactable")["isBusy"].get<bool>());
}

TEST_F(BackYardScript, AWatermelonTakenOffTheCartMakesTheOthersHop) {
    const json taken = Dump("backyard-melon.json");
    const std::string melons = "WatermelonCart/Watermelons/Watermelon";
    EXPECT_FALSE(Fields(taken, melons + "0", "BackyardFruit")["isOnCart"].get<bool>());
    // The final dump supplies each melon's resting height, so no absolute height of the cart is
    // written into the test.
    const json end = Dump("backyard-end.json");
    for (const char* other : {"1", "2"}) {
        SCOPED_TRACE(other);
        // A hopping melon still counts as being on the cart; only the one that was taken loses the
        // flag.
        EXPECT_TRUE(Fields(taken, melons + other, "BackyardFruit")["isOnCart"].get<bool>());
        EXPECT_GT(Y(taken, melons + other), Y(end, melons + other) + 0.05f) << "in the air, then back on the cart";
    }
}

} // namespace
