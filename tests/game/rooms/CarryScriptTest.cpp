/*
 * Two scripts carry something out of the back yard, room 5: a fruit to the kitchen's blender in
 * room 1, and the watering can through room 4 to a flower bed in room 0. A carried thing's path
 * changes with the room that owns it, so each dump is searched afresh, for the fruit by its
 * component and for the can by its name under the new room. On arrival the tests ask whether the
 * thing is still dragged and on the screen, and at the end whether it had its effect.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/PlaySceneRun.h"

using nlohmann::json;
using testsupport::FindComponent;
using testsupport::FindObject;

namespace {

// Things carried from the back yard to other rooms by screen points: one
// finger holds the thing, another taps the HUD's left arrow, room by room.

/// A fruit of the back yard's tree, off the tree, in `room`'s view, or null.
const json* TreeFruitIn(const json& dump, int room) {
    // The slash after the number keeps room 1 from also matching a room 10.
    const std::string view = "PlayScene:/Rooms/Room" + std::to_string(room) + "/View/";
    // The result points into the dump passed in, so the caller must keep that dump in a variable
    // for as long as it uses the pointer. The first match in dump order wins.
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"]) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (o["path"].get<std::string>().rfind(view, 0) != 0) continue;
            const json* fruit = FindComponent(o, "BackyardFruit");
            // A picked fruit keeps its Tree reference, so the two conditions together mean a fruit
            // that came from the tree and no longer hangs there.
            if (fruit && !(*fruit)["fields"]["Tree"].is_null() && !(*fruit)["fields"]["IsOnTree"].get<bool>()) return &o;
        }
    return nullptr;
}

// Takes the full scene path of the thing; the drag component sits on its Touch child.
bool Dragging(const json& dump, const std::string& thing) {
    const json fields = testsupport::FieldsOf(dump, thing + "/Touch", "InteractableDragAndDrop");
    // The null check has to come first: a const json that is null cannot be indexed by key.
    return !fields.is_null() && fields["IsDragging"].get<bool>();
}

// The edges of the 1920 by 1080 picture count as on screen, while an object dumped without a
// screen position counts as off it.
bool OnScreen(const json& object) {
    const json& s = object["screen"];
    return !s.is_null() && s[0] >= 0 && s[0] <= 1920 && s[1] >= 0 && s[1] <= 1080;
}

constexpr char FruitWalk[] = "PlaySceneCarryFruit.json";
using CarryFruitScript = gametest::PlaySceneRun<FruitWalk>;

TEST_F(CarryFruitScript, AFruitPickedInTheBackYardIsCarriedToTheKitchenAndJuicedInTheBlender) {
    const json held = Dump("fruit-held.json");
    const json* picked = TreeFruitIn(held, 5);
    ASSERT_NE(picked, nullptr) << "picked off the tree";
    // The path is taken from the fruit that was found, so the test does not depend on which fruit
    // the finger picked.
    EXPECT_TRUE(Dragging(held, (*picked)["path"].get<std::string>())) << "in the hand";

    EXPECT_EQ(At("fruit-room1.json").room, 1);
    const json kitchen = Dump("fruit-room1.json");
    const json* arrived = TreeFruitIn(kitchen, 1);
    ASSERT_NE(arrived, nullptr) << "carried along four rooms into the kitchen";
    EXPECT_TRUE(Dragging(kitchen, (*arrived)["path"].get<std::string>())) << "still in the hand";
    EXPECT_TRUE(OnScreen(*arrived));

    const json panned = Dump("fruit-panned.json");
    // The camera's place is checked first: had it not moved, the fruit staying on screen would say
    // nothing about following the finger.
    EXPECT_NEAR(At("fruit-panned.json").cameraX, 9.5f, 1e-3f);
    const json* followed = TreeFruitIn(panned, 1);
    ASSERT_NE(followed, nullptr);
    EXPECT_TRUE(Dragging(panned, (*followed)["path"].get<std::string>()));
    EXPECT_TRUE(OnScreen(*followed)) << "held under the finger while the camera panned";

    const json juiced = Dump("fruit-juiced.json");
    const json blender = testsupport::FieldsOf(juiced, "PlayScene:/Rooms/Room1/View/Props/Blender", "InteractableServing");
    ASSERT_FALSE(blender.is_null());
    EXPECT_TRUE(blender["HasContent"].get<bool>()) << "the blender made juice";
    // The juiced fruit is still in the kitchen's view and off the tree, so the same search finds
    // it and its kind can be read.
    const json* fruit = TreeFruitIn(juiced, 1);
    ASSERT_NE(fruit, nullptr);
    // Compared with the fruit's own JuiceContent and not with a fixed kind, so any fruit of the
    // tree will do.
    EXPECT_EQ(blender["RefillType"], (*FindComponent(*fruit, "BackyardFruit"))["fields"]["JuiceContent"])
        << "juice of the fruit's kind";
    // The tree stands in room 5 while the blender is in room 1, so the count shows that the news
    // crosses rooms.
    const json tree = testsupport::FieldsOf(juiced, "PlayScene:/Rooms/Room5/View/Backyard_Tree", "Backyard_Tree");
    EXPECT_EQ(tree["fruitsDisposed"].get<int>(), 1) << "the tree heard its fruit was juiced";
}

constexpr char CanWalk[] = "PlaySceneCarryCan.json";
using CarryCanScript = gametest::PlaySceneRun<CanWalk>;

// Stops before the room's number, because the can's path is built anew for each room it has
// reached.
const std::string Can = "PlayScene:/Rooms/";

TEST_F(CarryCanScript, TheWateringCanCarriedToTheFrontYardMakesAFlowerBedDance) {
    // Taken in the middle of a room change: the game is paused, and the can is already listed
    // under room 4 although the camera is still moving.
    const json riding = Dump("can-riding.json");
    EXPECT_EQ(riding["gameState"], "Paused");
    const json carry = testsupport::FieldsOf(riding, "PlayScene:/SceneController", "RoomChangeCarry");
    ASSERT_FALSE(carry.is_null());
    EXPECT_EQ(carry["carried"], json::array({"PlayScene:/Rooms/Room4/View/WateringCan"})) << "riding to room 4";
    // Read second but earlier in play: here the can still belongs to room 5.
    const json holding = Dump("can-held.json");
    const json* held = FindObject(holding, Can + "Room5/View/WateringCan");
    const json* ride = FindObject(riding, Can + "Room4/View/WateringCan");
    ASSERT_TRUE(held && ride);
    // The two dumps know the can by different paths, so its screen x and y are compared, to within
    // 2 pixels.
    for (int axis = 0; axis < 2; ++axis)
        EXPECT_NEAR((*ride)["screen"][axis].get<float>(), (*held)["screen"][axis].get<float>(), 2.0f)
            << "at its place on the screen while the camera moves";

    struct Stop {
        const char* dump;
        int room;
    };
    // Only the first and the last stop of the walk are checked; the can passes the rooms between
    // them without a check.
    for (const Stop stop : {Stop{"can-room4.json", 4}, Stop{"can-room0.json", 0}}) {
        SCOPED_TRACE(stop.dump);
        const json dump = Dump(stop.dump);
        EXPECT_EQ(At(stop.dump).room, stop.room);
        const std::string can = Can + "Room" + std::to_string(stop.room) + "/View/WateringCan";
        const json* object = FindObject(dump, can);
        // ASSERT leaves the whole test, so a can missing in room 4 also skips room 0 and the
        // flower bed.
        ASSERT_NE(object, nullptr) << "it belongs to the room it was carried to";
        EXPECT_TRUE(Dragging(dump, can)) << "in the hand again";
        EXPECT_FALSE(testsupport::FieldsOf(dump, can, "Interactable")["isBusy"].get<bool>());
        EXPECT_TRUE(OnScreen(*object));
    }

    const std::string bed = "PlayScene:/Rooms/Room0/View/FlowerBed/Watering";
    // The bed must be still when the can arrives; otherwise the dancing in the next dump could not
    // be put down to the watering.
    EXPECT_FALSE(testsupport::FieldsOf(Dump("can-room0.json"), bed, "WateringPlant")["isDancing"].get<bool>());
    EXPECT_TRUE(testsupport::FieldsOf(Dump("can-watering.json"), bed, "WateringPlant")["isDancing"].get<bool>())
        << "held over the bed for a second";
    const json end = Dump("can-end.json");
    // Not being dragged would also be the answer for a can that is gone, so the object itself is
    // looked up next.
    EXPECT_FALSE(Dragging(end, Can + "Room0/View/WateringCan"));
    const json* down = FindObject(end, Can + "Room0/View/WateringCan");
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(OnScreen(*down)) << "let go in the front yard, where the child sees it";
}

} // namespace
