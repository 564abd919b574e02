#include <cmath>
#include <string>
#include <vector>

#include "tests/game/PlaySceneRun.h"

// The kitchen played as a child plays it: every step a tap or a drag at a
// screen point (data/scripts/PlaySceneKitchen*.json), checked on the dumps.

namespace {

using gametest::FindComponent;
using gametest::FindObject;
using gametest::json;

const std::string Room = "PlayScene:/Rooms/Room1/";
const std::string Kitchen = Room + "View/";

json Fields(const json& dump, const std::string& path, const std::string& type) {
    return testsupport::FieldsOf(dump, Kitchen + path, type);
}
bool Active(const json& dump, const std::string& path) { return testsupport::IsActive(dump, Kitchen + path); }
const json& Object(const json& dump, const std::string& path) {
    static const json none = {{"position", {0, -100, 0}}, {"screen", {-1000, -1000}}, {"scale", {0, 0, 0}}};
    const json* o = FindObject(dump, path);
    return o ? *o : none;
}
float Coord(const json& dump, const std::string& path, const char* key, int axis) {
    const json& v = Object(dump, path)[key];
    return v.is_array() ? v[axis].get<float>() : -1000.0f;
}
/// Whether any source of the sound kit is playing that clip now.
bool Playing(const json& dump, const std::string& clip) {
    const json* kit = FindObject(dump, "DontDestroyOnLoad:/Kits/SoundKit");
    if (!kit) return false;
    for (const json& c : (*kit)["components"])
        if (c["type"] == "AudioSource" && c["fields"]["isPlaying"].get<bool>() && c["fields"]["clip"].is_object() &&
            c["fields"]["clip"]["resource"] == "Sounds/" + clip)
            return true;
    return false;
}

// --- The pan ---------------------------------------------------------------

constexpr char PanScript[] = "PlaySceneKitchenPan.json";
using KitchenPanByTouch = gametest::PlaySceneRun<PanScript>;

// Two broccolis dropped into the pan fill it in two steps; held under the
// running tap it is washed out, and let go it goes back to its place empty.
TEST_F(KitchenPanByTouch, TwoIngredientsFillThePanAndTheTapWashesItOut) {
    struct Moment {
        const char* dump;
        int fills;
        float height; ///< of the food; 0: none shown
        bool tapRunning;
    };
    const json start = Dump("pan-start.json");
    for (Moment m : {Moment{"pan-start.json", 0, 0, false}, Moment{"pan-one.json", 1, 0.6f, false},
                     Moment{"pan-two.json", 2, 0.8f, false}, Moment{"pan-washing.json", 0, 0, true},
                     Moment{"pan-washed.json", 0, 0, true}}) {
        SCOPED_TRACE(m.dump);
        const json dump = Dump(m.dump);
        EXPECT_EQ(Fields(dump, "Props/Pan", "CookingPan")["numFills"], m.fills);
        EXPECT_EQ(Fields(dump, "Props/Pan", "InteractableServing")["HasContent"], m.fills > 0);
        EXPECT_EQ(Active(dump, "Props/Pan/View/Food"), m.height > 0);
        if (m.height > 0) {
            EXPECT_NEAR(Coord(dump, Kitchen + "Props/Pan/View/Food", "scale", 1), m.height, 1e-3f);
        }
        EXPECT_EQ(Fields(dump, "Sink/TapTouch", "KitchenTap")["IsRunningWater"], m.tapRunning);
        // Each broccoli is used up and pops in again at its place on the table.
        EXPECT_TRUE(Active(dump, "Props/Broccoli"));
    }
    const json washing = Dump("pan-washing.json"), washed = Dump("pan-washed.json");
    EXPECT_LT(std::abs(Coord(washing, Kitchen + "Props/Pan", "screen", 0) -
                       Coord(washing, Kitchen + "Sink/TapReceiver", "screen", 0)),
              60.0f)
        << "held under the tap";
    for (int axis : {0, 1, 2}) {
        SCOPED_TRACE(axis);
        EXPECT_NEAR(Coord(washed, Kitchen + "Props/Pan", "position", axis),
                    Coord(start, Kitchen + "Props/Pan", "position", axis), 0.2f)
            << "back on the counter";
    }
}

// The full pan carried into the open oven shuts the door and lights it;
// opened before the two seconds are up, the oven never rings, its light stays
// on while the pan is inside, and the pan comes out as it went in.
TEST_F(KitchenPanByTouch, OpeningTheOvenBeforeItRingsSilencesItAndThePanComesOutAsItWent) {
    struct Moment {
        const char* dump;
        bool stored;
        bool doorOpen;
        bool light;
    };
    for (Moment m : {Moment{"oven-cooking.json", true, false, true}, Moment{"oven-opened-early.json", true, true, true},
                     Moment{"oven-past-two-seconds.json", true, true, true},
                     Moment{"oven-pan-out.json", false, true, false}}) {
        SCOPED_TRACE(m.dump);
        const json dump = Dump(m.dump);
        EXPECT_EQ(Fields(dump, "Props/Pan", "InteractableStorable")["receiverOwner"] == Kitchen + "Oven/OvenStore",
                  m.stored);
        EXPECT_EQ(Fields(dump, "Oven/OvenDoorTouch", "Door")["IsDoorOpen"], m.doorOpen);
        EXPECT_EQ(Active(dump, "Oven/Door/Light"), m.light);
        EXPECT_FALSE(Playing(dump, "OnOvenFinished"));
        EXPECT_EQ(Fields(dump, "Props/Pan", "CookingPan")["numFills"], 1) << "the food stays in the pan";
        EXPECT_TRUE(Active(dump, "Props/Pan/View/Food"));
    }
    const json taken = Dump("oven-pan-out.json");
    EXPECT_GT(Coord(taken, Kitchen + "Props/Pan", "position", 1), 1.2f) << "back up on the counter";
    EXPECT_LT(Coord(taken, Kitchen + "Props/Pan", "position", 0), 13.0f) << "out of the oven";
}

// --- The jug ---------------------------------------------------------------

constexpr char JugScript[] = "PlaySceneKitchenJug.json";
using KitchenJugByTouch = gametest::PlaySceneRun<JugScript>;

const char* const Glasses[] = {"Props/Glass0", "Props/Glass1"};

bool GlassHoldsWater(const json& dump, int glass) {
    const std::string g = Glasses[glass];
    return Fields(dump, g, "InteractableEatable")["foodState"] == 0 && Active(dump, g + "/View/Water");
}

// Poured once, the jug is filled again under the running tap; then it pours
// three times, each time into the glass its stream falls in, half full after
// the first two and empty after the third; a fourth pour does nothing. A
// child drinks a glass up before each pour after the first two.
TEST_F(KitchenJugByTouch, TheJugFilledAtTheTapPoursThreeTimesIntoTheGlassUnderItsStreamAndThenNoMore) {
    struct Moment {
        const char* dump;
        int servingsLeft;
        float level;    ///< height of the water; 0: none shown
        int pouringInto; ///< the glass filled now, −1: none
    };
    const Moment moments[] = {
        {"jug-start.json", 3, 1.0f, -1},      {"jug-first-pour.json", 2, 0.5f, 0}, {"jug-refilled.json", 3, 1.0f, -1},
        {"jug-pour-1.json", 2, 0.5f, 1},      {"jug-pour-2.json", 1, 0.5f, 0},     {"jug-pour-3.json", 0, 0, 1},
        {"jug-pour-4.json", 0, 0, -1},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.dump);
        const json dump = Dump(m.dump);
        EXPECT_EQ(Fields(dump, "Props/Jug", "Jug")["numServings"], m.servingsLeft);
        EXPECT_EQ(Fields(dump, "Props/Jug", "InteractableServing")["HasContent"], m.servingsLeft > 0);
        EXPECT_EQ(Active(dump, "Props/Jug/View/Water"), m.level > 0);
        if (m.level > 0) {
            EXPECT_NEAR(Coord(dump, Kitchen + "Props/Jug/View/Water", "scale", 1), m.level, 1e-3f);
        }
        EXPECT_EQ(Active(dump, "Props/Jug/View/Stream"), m.pouringInto >= 0);
        if (m.pouringInto < 0) continue;
        EXPECT_TRUE(GlassHoldsWater(dump, m.pouringInto));
        // Where the stream ends on screen: its top and middle give its foot.
        const std::string stream = Kitchen + "Props/Jug/View/Stream";
        float foot[2], glass[2];
        for (int axis : {0, 1}) {
            foot[axis] = 2 * Coord(dump, stream + "/Fall", "screen", axis) - Coord(dump, stream, "screen", axis);
            glass[axis] = Coord(dump, Kitchen + Glasses[m.pouringInto], "screen", axis);
        }
        EXPECT_LT(std::abs(foot[0] - glass[0]), 30.0f) << "the stream falls into the glass it fills";
        EXPECT_LT(std::abs(foot[1] - glass[1]), 35.0f) << "and ends at its height";
    }
    // The first pour filled one glass only: the other waited for its own.
    EXPECT_FALSE(GlassHoldsWater(Dump("jug-refilled.json"), 1));
    // Drunk up and put back, each glass stands upright in its place, empty.
    const json start = Dump("jug-start.json");
    for (auto [dump, glass] : {std::pair{"jug-drink-1.json", 0}, std::pair{"jug-drink-2.json", 1},
                               std::pair{"jug-drink-3.json", 0}}) {
        SCOPED_TRACE(dump);
        EXPECT_EQ(Fields(Dump(dump), Glasses[glass], "InteractableEatable")["foodState"], 2) << "drunk up";
    }
    const json end = Dump("jug-end.json");
    EXPECT_FALSE(GlassHoldsWater(end, 0)) << "the empty jug poured nothing";
    for (int glass : {0, 1}) {
        SCOPED_TRACE(glass);
        const std::string g = Kitchen + Glasses[glass];
        for (int axis : {0, 1, 2})
            EXPECT_NEAR(Coord(end, g + "/ServingReceiver", "position", axis) - Coord(end, g, "position", axis),
                        Coord(start, g + "/ServingReceiver", "position", axis) - Coord(start, g, "position", axis),
                        0.02f)
                << "upright: what pours into it is still above it";
    }
}

// --- Juice and the bin -----------------------------------------------------

constexpr char JuiceAndBinScript[] = "PlaySceneKitchenJuiceAndBin.json";
using KitchenJuiceAndBinByTouch = gametest::PlaySceneRun<JuiceAndBinScript>;

const char* const JuiceViews[] = {"JuiceWater", "JuiceApple", "JuiceBanana", "JuiceLime"};
const char* const GlassContents[] = {"Water", "AppleJuice", "BananaJuice", "LimeJuice"};

json ColourOf(const json& dump, const std::string& path) {
    const json* o = FindObject(dump, path);
    const json* r = o ? FindComponent(*o, "MeshRenderer") : nullptr;
    return r ? (*r)["fields"]["color"] : json();
}

// A fruit from the bowl dropped into the blender becomes juice of its kind;
// the blender carried over a glass pours it there, and the glass shows the
// juice in the blender's colour. Empty again, the blender shows no juice.
TEST_F(KitchenJuiceAndBinByTouch, AFruitBecomesJuiceOfItsKindThatPoursIntoAGlassInItsColour) {
    const json made = Dump("juice-made.json");
    EXPECT_TRUE(Fields(made, "Props/Blender", "InteractableServing")["HasContent"].get<bool>());
    const int kind = Fields(made, "Props/Blender/BlenderReceiver", "BlenderReceiver")["contentNum"].get<int>();
    ASSERT_GE(kind, 2) << "a fruit's juice, not water";
    ASSERT_LE(kind, 4);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(JuiceViews[k - 1]);
        EXPECT_EQ(Active(made, std::string("Props/Blender/View/") + JuiceViews[k - 1]), k == kind);
    }
    const json juice = ColourOf(made, Kitchen + "Props/Blender/View/" + JuiceViews[kind - 1]);
    ASSERT_TRUE(juice.is_array());
    // On its way from the bowl to the blender the fruit passes the milk at
    // the back of the table: pushed, the carton may slide but stays standing.
    EXPECT_NEAR(Coord(made, Kitchen + "Props/Milk", "position", 1),
                Coord(Dump("juice-start.json"), Kitchen + "Props/Milk", "position", 1), 0.05f)
        << "the milk still stands";
    const json pouring = Dump("juice-pouring.json");
    EXPECT_TRUE(Fields(pouring, "Props/Blender", "InteractableServing")["IsBusy"].get<bool>()) << "tipped";
    const json poured = Dump("juice-poured.json");
    for (auto [name, d] : {std::pair<const char*, const json&>{"pouring", pouring}, {"poured", poured}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Fields(d, "Props/Glass1", "InteractableEatable")["foodState"], 0);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(Active(d, std::string("Props/Glass1/View/") + GlassContents[k - 1]), k == kind)
                << GlassContents[k - 1];
        EXPECT_EQ(ColourOf(d, Kitchen + "Props/Glass1/View/" + GlassContents[kind - 1]), juice)
            << "the blender's juice colour";
        EXPECT_FALSE(Fields(d, "Props/Glass0", "InteractableEatable")["foodState"] == 0) << "the other stays empty";
        EXPECT_FALSE(Fields(d, "Props/Blender", "InteractableServing")["HasContent"].get<bool>());
        for (const char* view : JuiceViews) EXPECT_FALSE(Active(d, std::string("Props/Blender/View/") + view));
    }
    // Let go, the blender jumps back to its place upright, its lid on top
    // where the next fruit goes in.
    const json start = Dump("juice-start.json");
    const std::string blender = Kitchen + "Props/Blender";
    for (int axis : {0, 1, 2})
        EXPECT_NEAR(Coord(poured, blender + "/BlenderReceiver", "position", axis) - Coord(poured, blender, "position", axis),
                    Coord(start, blender + "/BlenderReceiver", "position", axis) - Coord(start, blender, "position", axis),
                    0.02f)
            << "upright";
}

// The cookie thrown in the bin is swallowed and pops in again at its place; a
// fruit goes back to its bowl, into a place of its own; a child held over the
// bin leaves its lid shut and, let go, lands beside it in the picture.
TEST_F(KitchenJuiceAndBinByTouch, TheBinSwallowsFoodAsItsFacetSaysAndRefusesAChild) {
    const json start = Dump("juice-start.json");
    EXPECT_LT(Coord(Dump("bin-cookie.json"), Kitchen + "Props/Cookie/View", "scale", 0), 0.5f) << "swallowed";
    const json back = Dump("bin-cookie-back.json");
    EXPECT_NEAR(Coord(back, Kitchen + "Props/Cookie/View", "scale", 0), 1.0f, 1e-3f);
    for (int axis : {0, 2})
        EXPECT_NEAR(Coord(back, Kitchen + "Props/Cookie", "position", axis),
                    Coord(start, Kitchen + "Props/Cookie", "position", axis), 0.1f)
            << "at its place on the table";

    const json fruitBack = Dump("bin-fruit-back.json");
    EXPECT_EQ(Fields(fruitBack, "Props/FruitBowl", "ReceiverCluster")["actualClusterMembers"], 3);
    std::vector<float> xs;
    for (const char* fruit : {"Fruit0", "Fruit1", "Fruit2"}) {
        SCOPED_TRACE(fruit);
        const std::string path = std::string("Props/FruitBowl/Group/") + fruit;
        EXPECT_TRUE(Active(fruitBack, path));
        EXPECT_TRUE(Fields(fruitBack, path, "InteractableCluster")["IsInCluster"].get<bool>());
        xs.push_back(Coord(fruitBack, Kitchen + path, "position", 0));
    }
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = i + 1; j < xs.size(); ++j)
            EXPECT_GT(std::abs(xs[i] - xs[j]), 0.3f) << "each fruit in its own place in the bowl";

    const json over = Dump("bin-child-over.json");
    EXPECT_FALSE(Fields(over, "Props/BinReceiver", "Bin")["isGarbageBinOpen"].get<bool>());
    EXPECT_GT(Coord(over, Room + "Matt", "position", 1), 0.8f) << "held up over the bin";
    const json after = Dump("bin-child.json");
    EXPECT_FALSE(Fields(after, "Props/BinReceiver", "Bin")["isGarbageBinOpen"].get<bool>());
    ASSERT_TRUE(testsupport::IsActive(after, Room + "Matt")) << "still in the kitchen";
    EXPECT_NEAR(Coord(after, Room + "Matt", "position", 1), 0.0f, 0.1f) << "standing on the floor";
    const float x = Coord(after, Room + "Matt", "screen", 0), y = Coord(after, Room + "Matt", "screen", 1);
    EXPECT_TRUE(x > 0 && x < 1920 && y > 0 && y < 1080) << "in the picture at " << x << ", " << y;
    const float apart = std::hypot(Coord(after, Room + "Matt", "position", 0) - Coord(after, Kitchen + "Bin", "position", 0),
                                   Coord(after, Room + "Matt", "position", 2) - Coord(after, Kitchen + "Bin", "position", 2));
    EXPECT_GT(apart, 0.8f) << "beside the bin, not in it";
}

} // namespace
