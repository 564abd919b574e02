#include <string>

#include "tests/game/PlaySceneRun.h"

namespace {

using gametest::FindComponent;
using gametest::FindObject;
using gametest::json;

constexpr char KitchenScript[] = "PlaySceneKitchen.json";
using KitchenByTouch = gametest::PlaySceneRun<KitchenScript>;

const std::string Kitchen = "PlayScene:/Rooms/Room1/View/";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    const json* o = FindObject(dump, Kitchen + path);
    const json* c = o ? FindComponent(*o, type) : nullptr;
    return c ? (*c)["fields"] : json::object();
}
bool Active(const json& dump, const std::string& path) {
    const json* o = FindObject(dump, Kitchen + path);
    return o && (*o)["active"].get<bool>();
}

// Tapped at its screen point, the tap runs (its water flowing) and its
// receiver wakes; tapped again it stops.
TEST_F(KitchenByTouch, TheTapRunsOnATapAndStopsOnTheNext) {
    struct Step {
        const char* dump;
        bool running;
    };
    for (Step s : {Step{"kitchen-start.json", false}, Step{"tap-on.json", true}, Step{"tap-off.json", false}}) {
        SCOPED_TRACE(s.dump);
        const json dump = Dump(s.dump);
        EXPECT_EQ(Fields(dump, "Sink/TapTouch", "KitchenTap")["IsRunningWater"], s.running);
        EXPECT_EQ(Active(dump, "Sink/Tap/Water"), s.running);
        const json* receiver = FindObject(dump, Kitchen + "Sink/TapReceiver");
        ASSERT_TRUE(receiver);
        EXPECT_EQ((*FindComponent(*receiver, "BoxCollider"))["enabled"], s.running);
        if (s.running) {
            const json* water = FindObject(dump, Kitchen + "Sink/Tap/Water");
            const json* uv = water ? FindComponent(*water, "AnimateUV") : nullptr;
            ASSERT_TRUE(uv) << "the running water scrolls";
            EXPECT_LT((*uv)["fields"]["uvOffset"][1].get<float>(), -0.1f) << "downwards, while it runs";
        }
    }
}

// The oven's door drops open on a tap; the light is off with nothing inside.
TEST_F(KitchenByTouch, TheOvenDoorOpensOnATapWithTheLightOff) {
    EXPECT_EQ(Fields(Dump("kitchen-start.json"), "Oven/OvenDoorTouch", "Door")["IsDoorOpen"], false);
    const json open = Dump("oven-open.json");
    EXPECT_EQ(Fields(open, "Oven/OvenDoorTouch", "Door")["IsDoorOpen"], true);
    EXPECT_TRUE(Active(open, "Oven/OvenStore")) << "what is inside can be reached";
    EXPECT_FALSE(Active(open, "Oven/Door/Light"));
}

// The jug carried over the glasses tips and pours: water falls from its spout
// while it is tipped, and the glass that was empty is full of water after.
TEST_F(KitchenByTouch, TheJugPoursAStreamOfWaterIntoAGlass) {
    struct Moment {
        const char* dump;
        bool stream;
        bool glassFull;
    };
    for (Moment m : {Moment{"kitchen-start.json", false, false}, Moment{"jug-pouring.json", true, true},
                     Moment{"jug-poured.json", false, true}}) {
        SCOPED_TRACE(m.dump);
        const json dump = Dump(m.dump);
        EXPECT_EQ(Active(dump, "Props/Jug/View/Stream"), m.stream);
        EXPECT_EQ(Active(dump, "Props/Glass0/View/Water"), m.glassFull);
        EXPECT_EQ(Fields(dump, "Props/Glass0", "InteractableEatable")["foodState"] == 0, m.glassFull);
    }
}

// Carried by a finger into the open oven, the pan is stored: the door shuts,
// the light shows while it cooks and goes off when the oven rings 2 s later.
TEST_F(KitchenByTouch, ThePanCarriedIntoTheOpenOvenCooksUntilItRings) {
    struct Moment {
        const char* dump;
        bool stored;
        bool doorOpen;
        bool light;
    };
    for (Moment m : {Moment{"jug-poured.json", false, true, false}, Moment{"oven-cooking.json", true, false, true},
                     Moment{"oven-done.json", true, false, false}}) {
        SCOPED_TRACE(m.dump);
        const json dump = Dump(m.dump);
        EXPECT_EQ(Fields(dump, "Props/Pan", "InteractableStorable")["receiverOwner"] == Kitchen + "Oven/OvenStore",
                  m.stored);
        EXPECT_EQ(Fields(dump, "Oven/OvenDoorTouch", "Door")["IsDoorOpen"], m.doorOpen);
        EXPECT_EQ(Active(dump, "Oven/Door/Light"), m.light);
    }
}

} // namespace
