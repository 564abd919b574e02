/*
 * Checks JSON dumps of the play scene taken at named moments of one scripted walk through the
 * bathroom. Each test asks Dump for its moments by file name, then reads component fields, active
 * flags or the presence of objects under Room, with paths written relative to that prefix. The
 * tests send no input of their own, so the dump names and object paths must match what the walk
 * and the scene produce.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

// A named array is needed because C++ does not take a string literal directly as a template
// argument.
constexpr char BathWalk[] = "PlaySceneBath.json";
using BathroomScript = gametest::PlaySceneRun<BathWalk>;

const std::string Room = "PlayScene:/Rooms/Room2/View/";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsAt(dump, Room + path, type);
}
bool Active(const json& dump, const std::string& path) { return testsupport::ActiveAt(dump, Room + path); }

TEST_F(BathroomScript, TheTubFillsTakesTwoToysAndABoyWhoGetsTheBoysClothes) {
    const json full = Dump("bath-full.json");
    const json tub = Fields(full, "Bathtub/BathSpot", "Bathtub");
    // Stops the test when the tub or its component is not in the dump, since the field reads below
    // need an object.
    ASSERT_FALSE(tub.is_null());
    EXPECT_TRUE(tub["isBathtubFullOfWater"].get<bool>()) << "a tap on its tap filled it (the second tap ignored)";
    EXPECT_FALSE(tub["isBusy"].get<bool>());
    EXPECT_FALSE(Active(full, "Bathtub/Stream")) << "the running water stops at the level";

    const json toys = Dump("bath-toys.json");
    EXPECT_TRUE(FindObject(toys, Room + "Bathtub/WaterLevel/WaterView/RubberDuck"));
    EXPECT_TRUE(FindObject(toys, Room + "Bathtub/WaterLevel/WaterView/BoatDuck"));

    const json bathing = Dump("bath-bathing.json");
    // The bather is recorded as a scene path, so the comparison also pins the anchor Gus hangs
    // under.
    EXPECT_EQ(Fields(bathing, "Bathtub/BathSpot", "Bathtub")["characterOnBathTub"], Room + "Bathtub/BathAnchor/Gus");
    EXPECT_TRUE(Active(bathing, "Clothes/BoyCap")) << "Gus is a boy";
    EXPECT_FALSE(Active(bathing, "Clothes/GirlHat"));
    const json* duckTouch = FindObject(bathing, Room + "Bathtub/WaterLevel/WaterView/RubberDuck/Touch");
    ASSERT_TRUE(duckTouch);
    EXPECT_FALSE((*FindComponent(*duckTouch, "BoxCollider2D"))["enabled"].get<bool>()) << "touches go to the bather";
}

TEST_F(BathroomScript, TheToiletOpensShutsOnMiaFlushesAndOpensAgain) {
    const json open = Dump("toilet-open.json");
    EXPECT_TRUE(Fields(open, "Toilet", "Toilet")["isDoorOpen"].get<bool>());
    EXPECT_TRUE(Active(open, "Toilet/Seat"));
    const json shut = Dump("toilet-shut.json");
    EXPECT_FALSE(Fields(shut, "Toilet", "Toilet")["isDoorOpen"].get<bool>());
    // This dump has to fall between the doors shutting on Mia and the flush, while busy is still
    // set.
    EXPECT_TRUE(Fields(shut, "Toilet", "Toilet")["isBusy"].get<bool>());
    EXPECT_TRUE(FindObject(shut, Room + "Toilet/SeatAnchor/Mia"));
    EXPECT_FALSE(Active(shut, "Toilet/SeatTouch"));
    const json flushed = Dump("toilet-flushed.json");
    EXPECT_TRUE(Fields(flushed, "Toilet", "Toilet")["isDoorOpen"].get<bool>());
    EXPECT_FALSE(Fields(flushed, "Toilet", "Toilet")["isBusy"].get<bool>());
    EXPECT_TRUE(Active(flushed, "Toilet/SeatTouch")) << "Mia can be taken out again";
}

TEST_F(BathroomScript, TheBasinRunsAndTheSoapSquishes) {
    const json after = Dump("basin-soap.json");
    EXPECT_TRUE(Fields(after, "Washbasin", "Bathroom_Tap")["IsRunningWater"].get<bool>());
    EXPECT_TRUE(Active(after, "Washbasin/Water"));
    EXPECT_TRUE(Fields(after, "Soap", "Soap")["isBusy"].get<bool>()) << "squishing";
    EXPECT_TRUE(Active(after, "Soap/Bubbles"));
}

} // namespace
