#include <functional>
#include <string>

#include "tests/game/PlaySceneRun.h"

namespace {

using gametest::FindComponent;
using gametest::FindObject;
using gametest::json;

constexpr char DropsScript[] = "PlaySceneKitchenDrops.json";
using KitchenDrops = gametest::PlaySceneRun<DropsScript>;

const std::string Kitchen = "PlayScene:/Rooms/Room1/View/";

json Field(const json& o, const char* component, const char* field) {
    const json* c = FindComponent(o, component);
    return c ? (*c)["fields"][field] : json();
}

// Each thing is carried over its receiver by a finger that then holds still
// until the object has caught up, and let go there: the receiver must act on
// where the object is, not on where it was at the finger's last move.
TEST_F(KitchenDrops, WhatIsHeldStillOverAKitchenReceiverReachesIt) {
    struct Case {
        const char* dump;
        const char* what;
        std::string path;
        std::function<bool(const json&)> reached;
    };
    const Case cases[] = {
        {"drop-pan.json", "the broccoli fills the pan", "Props/Pan",
         [](const json& o) { return Field(o, "CookingPan", "numFills") == 1; }},
        {"drop-blender.json", "the fruit makes juice", "Props/Blender",
         [](const json& o) { return Field(o, "InteractableServing", "HasContent") == true; }},
        {"drop-tap.json", "the glass fills under the running tap", "Props/Glass0",
         [](const json& o) { return Field(o, "InteractableEatable", "foodState") == 0; }},
        // Swallowed, the cookie shrinks away to pop in again at its start;
        // refused, it would jump back whole.
        {"drop-bin.json", "the bin swallows the cookie", "Props/Cookie/View",
         [](const json& o) { return o["scale"][0].get<float>() < 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json dump = Dump(c.dump);
        const json* o = FindObject(dump, Kitchen + c.path);
        ASSERT_TRUE(o);
        EXPECT_TRUE(c.reached(*o));
    }
}

// Food carried from the table to the bin passes the table's other things: the
// milk stands clear of that way and stays standing where it was.
TEST_F(KitchenDrops, TheMilkStillStandsOnTheTableAfterTheCookieIsThrownAway) {
    const json start = Dump("drops-start.json"), end = Dump("drop-bin.json");
    const json* before = FindObject(start, Kitchen + "Props/Milk");
    const json* after = FindObject(end, Kitchen + "Props/Milk");
    ASSERT_TRUE(before && after);
    const char* axes[] = {"x", "y (standing, not lying)", "z"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(axes[i]);
        EXPECT_NEAR((*after)["position"][i].get<float>(), (*before)["position"][i].get<float>(), 0.1f);
    }
}

} // namespace
