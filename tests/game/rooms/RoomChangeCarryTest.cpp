/*
 * Plays scripted runs of the whole program and checks the scene dumps they leave behind. Small
 * builders make one JSON step each, list builders put them into sequences, and Join chains the
 * sequences in the order they are played. The parameterised test picks one scenario by index, runs
 * its steps with a fresh temp directory, then gives the scenario's check a function that parses a
 * dump by file name. The names dumped in the steps and read in the check must therefore match.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::FieldsOf;
using testsupport::FindObject;

namespace {

// A thing held in the back yard while another finger taps the HUD's left
// arrow: what becomes of it in the bedroom next door.

const json LeftArrow = json::array({110, 600});
// LeftArrow mirrored on a screen 1920 px wide: 1920 - 110 = 1810.
const json RightArrow = json::array({1810, 600});
const std::string Rooms = "PlayScene:/Rooms/";
const std::string Dock = "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip";

// A braced list made up of pairs that begin with a string becomes a JSON object, hence the double
// braces: Wait(0.5) is an object with the one key wait.
json Wait(double seconds) { return {{"wait", seconds}}; }
// The place is either a pixel pair or the scene path of an object, as PullGus shows. A later Lift
// must name the same finger.
json Press(const json& at, int finger) { return {{"down", at}, {"finger", finger}}; }
json Move(const json& at) { return {{"move", at}}; }
json Lift(const json& at, int finger) { return {{"up", at}, {"finger", finger}}; }
json DumpAs(const std::string& name) { return {{"dump", name}}; }
/// A second finger taps the arrow while the first keeps holding.
std::vector<json> TapLeftArrow() { return {Press(LeftArrow, 1), Lift(LeftArrow, 1)}; }

// The first list is taken by value, so the caller's own list stays as it was; the steps of b are
// played after those of a.
std::vector<json> Join(std::vector<json> a, const std::vector<json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Five taps on the right arrow lead from room 0 to Room5, where the can hangs.
std::vector<json> ToTheBackYard() {
    std::vector<json> steps = {{{"set", {{"ads.fill", "0"}}}}, Wait(15)};
    // A move takes about 1 s, so the 1.5 s wait lets each one end before the next tap.
    for (int i = 0; i < 5; ++i) steps = Join(steps, {{{"tap", RightArrow}}, Wait(1.5)});
    return Join(steps, {Wait(1)});
}
// Finger 0 is still down at (712, 360) when these steps end: the can stays held until the scenario
// lifts that finger there.
std::vector<json> LiftTheCan() {
    return {Press(json::array({185, 230}), 0), Move(json::array({185, 260})), Move(json::array({450, 310})),
            Move(json::array({712, 360})), Wait(0.5)};
}
// Pulls the character out of the dock and leaves finger 0 down at (1240, 330), the place where a
// scenario must lift it.
std::vector<json> PullGus() {
    return {{{"tap", Dock + "/DockButton"}},
            Wait(0.8),
            Press(Dock + "/CharactersGroup/ButtonGus/TouchDetector", 0),
            Move(json::array({760, 150})),
            Move(json::array({760, 200})),
            Move(json::array({760, 260})),
            Move(json::array({760, 320})),
            Move(json::array({750, 240})),
            Move(json::array({1240, 330})),
            Wait(0.8)};
}

// Accepts null, so the result of FindObject can be passed straight in. A missing object or a null
// screen position counts as off the screen; the edges themselves count as on it.
bool OnScreen(const json* object) {
    if (!object || object->at("screen").is_null()) return false;
    const json& s = (*object)["screen"];
    return s[0] >= 0 && s[0] <= 1920 && s[1] >= 0 && s[1] <= 1080;
}
// The drag component sits on the thing's Touch child. Missing fields read as not dragging, so the
// scenarios that expect false also look the thing up.
bool Dragging(const json& dump, const std::string& thing) {
    const json fields = FieldsOf(dump, thing + "/Touch", "InteractableDragAndDrop");
    return !fields.is_null() && fields["IsDragging"].get<bool>();
}
// The carried things are listed by scene path, and the path already names the new room while the
// camera is still moving.
json Carried(const json& dump) { return FieldsOf(dump, "PlayScene:/SceneController", "RoomChangeCarry")["carried"]; }

// The text in what labels failures, settings is added to the run's options and may be empty, and
// check receives the function that loads a dump by name.
struct Scenario {
    const char* what;
    const char* settings;
    std::vector<json> steps;
    std::function<void(const std::function<json(const std::string&)>&)> check;
};

// The checks run after this function has returned, so they capture canInBedroom by value; a
// reference to the local would dangle.
std::vector<Scenario> Scenarios() {
    const std::string canInBedroom = Rooms + "Room4/View/WateringCan";
    return {
        {"let go during the move, it falls into the room it rode to", "",
         Join(ToTheBackYard(), Join(LiftTheCan(), Join(TapLeftArrow(), {Wait(0.3), Lift(json::array({712, 360}), 0),
                                                                        Wait(0.2), DumpAs("riding.json"), Wait(2),
                                                                        DumpAs("landed.json"), Wait(3),
                                                                        DumpAs("later.json")}))),
         [=](const auto& dump) {
             // Taken about 0.5 s after the tap (0.3 + 0.2), half way through the move, which is
             // why the game is still paused.
             const json riding = dump("riding.json");
             EXPECT_EQ(riding["gameState"], "Paused");
             EXPECT_EQ(Carried(riding), json::array({canInBedroom})) << "still riding, the finger gone";
             const json landed = dump("landed.json");
             EXPECT_EQ(Carried(landed), json::array());
             // FindObject returns a pointer into the dump, so the dump must stay in a local for as
             // long as the pointer is used.
             const json* can = FindObject(landed, canInBedroom);
             ASSERT_NE(can, nullptr);
             EXPECT_FALSE(Dragging(landed, canInBedroom));
             EXPECT_FALSE(FieldsOf(landed, canInBedroom, "Interactable")["isBusy"].get<bool>());
             EXPECT_LT((*can)["position"][1].get<float>(), 0.3f) << "down on the floor";
             EXPECT_TRUE(OnScreen(can)) << "inside the bedroom's picture";
             const json afterwards = dump("later.json");
             const json* later = FindObject(afterwards, canInBedroom);
             ASSERT_NE(later, nullptr) << "not sent back to the back yard";
             // Three seconds lie between the two dumps; an equal x shows that the can has come to
             // rest and nothing moves it sideways any more.
             EXPECT_NEAR((*later)["position"][0].get<float>(), (*can)["position"][0].get<float>(), 0.05f);
         }},
        {"two changes in a row, held all the way", "",
         Join(ToTheBackYard(),
              Join(LiftTheCan(), Join(TapLeftArrow(), Join({Wait(1.5)}, Join(TapLeftArrow(), {Wait(0.5),
                                                                                               DumpAs("riding.json"),
                                                                                               Wait(1.0),
                                                                                               DumpAs("arrived.json")}))))),
         [=](const auto& dump) {
             // Two steps left of Room5 is Room3. The 1.5 s wait lets the first move end before the
             // second tap.
             const std::string inPlayroom = Rooms + "Room3/View/WateringCan";
             EXPECT_EQ(Carried(dump("riding.json")), json::array({inPlayroom}));
             const json arrived = dump("arrived.json");
             // No step lifts finger 0 in this scenario, so the can must still be dragged after
             // both changes.
             EXPECT_TRUE(Dragging(arrived, inPlayroom));
             EXPECT_TRUE(OnScreen(FindObject(arrived, inPlayroom)));
             // The can was moved on, not copied: the room it passed through no longer has it.
             EXPECT_EQ(FindObject(arrived, canInBedroom), nullptr);
         }},
        {"a character held across belongs to the new room", "",
         Join(ToTheBackYard(), Join(PullGus(), Join(TapLeftArrow(), {Wait(1.5), DumpAs("arrived.json"),
                                                                     Lift(json::array({1240, 330}), 0), Wait(3),
                                                                     DumpAs("later.json")}))),
         [=](const auto& dump) {
             const json arrived = dump("arrived.json");
             // Unlike the can, a character hangs directly under the room and not under its View.
             const std::string gus = Rooms + "Room4/Gus";
             ASSERT_NE(FindObject(arrived, gus), nullptr) << "under the bedroom";
             EXPECT_TRUE(Dragging(arrived, gus));
             EXPECT_EQ(FieldsOf(arrived, gus, "Character")["ActualRoomNumber"], 4);
             // Whole lists are compared, so a character listed twice, or still listed in the room
             // it left, fails here.
             EXPECT_EQ(FieldsOf(arrived, Rooms + "Room4", "RoomController")["RoomCharacters"], json::array({gus}));
             EXPECT_EQ(FieldsOf(arrived, Rooms + "Room5", "RoomController")["RoomCharacters"], json::array());
             const json later = dump("later.json");
             const json* standing = FindObject(later, gus);
             ASSERT_NE(standing, nullptr) << "let go, he stays in the bedroom";
             EXPECT_FALSE(FieldsOf(later, gus, "Character")["isCharacterInDock"].get<bool>());
             EXPECT_TRUE(OnScreen(standing));
         }},
        {"tap-to-grab lets go at the change; the thing lands in the new room", "--set tapToGrab=on",
         Join(ToTheBackYard(), {{{"tap", json::array({185, 230})}}, Wait(0.5), DumpAs("held.json"),
                                {{"tap", LeftArrow}}, Wait(2), DumpAs("landed.json")}),
         [=](const auto& dump) {
             // The tap leaves no finger down, so the arrow can be tapped with a plain tap step
             // instead of a second finger.
             EXPECT_TRUE(Dragging(dump("held.json"), Rooms + "Room5/View/WateringCan"));
             const json landed = dump("landed.json");
             EXPECT_FALSE(Dragging(landed, canInBedroom));
             EXPECT_EQ(FieldsOf(landed, "DontDestroyOnLoad:/TapToGrab", "TapToGrab")["holding"], false);
             EXPECT_TRUE(OnScreen(FindObject(landed, canInBedroom)));
         }},
    };
}

// The parameter is an index into Scenarios().
class RoomChangeCarryScenario : public ::testing::TestWithParam<int> {};

TEST_P(RoomChangeCarryScenario, AHeldThingGoesWithTheCamera) {
    // A copy is needed: the vector is a temporary that is gone at the end of this line.
    const Scenario scenario = Scenarios()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(scenario.what);
    // Holds the dumps and the log, so it must outlive the check below.
    testsupport::TempDir out;
    const std::string settings = std::string("--set scene=PlayScene ") + scenario.settings;
    ASSERT_TRUE(testsupport::RunStepsDumpingIn(out, PLAYHOUSE_BINARY_DIR, settings, scenario.steps))
        << testsupport::ReadFile(out / "run.log");
    // Text that is not JSON makes parse throw, which fails the test.
    scenario.check([&](const std::string& name) { return json::parse(testsupport::ReadFile(out / name)); });
}

// The end of Range is exclusive and comes from the list itself, so a scenario added there is run
// without a change here.
INSTANTIATE_TEST_SUITE_P(Scenarios, RoomChangeCarryScenario,
                         ::testing::Range(0, static_cast<int>(Scenarios().size())));

} // namespace
