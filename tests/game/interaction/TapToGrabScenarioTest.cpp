/*
 * Plays scripted taps, waits and key presses in complete runs and checks the state dumps those
 * runs write. Each row of one table holds the settings of a run, its steps and the field values
 * expected in its named dumps. The parameterised test at the end picks a row by index, runs it in
 * a temporary directory, and then looks up every expected value by object path and component type.
 * Timing matters throughout: a dump shows the moment its step is reached, so the waits before it
 * decide what it can contain.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testsupport::FieldsOf;

namespace {

// Paths consist of the scene name, a colon and the chain of parents, so an object that gets a new
// parent also gets a new path. Several expectations use this to tell where an object went.
const std::string Grab = "DontDestroyOnLoad:/TapToGrab";
const std::string Cookie = "TestRoom:/Kitchen/Cookie";
const std::string Hat = "TestRoom:/HatShelf/PartyHat";
const std::string Kitchen = "PlayScene:/Rooms/Room1/View/Props/Cupboard";
const std::string Dock = "PlayScene:/Main Camera/CharacterDock/BottomAnchor/Strip";
// The same character has two paths, one when free in the room and one when parked in the dock. A
// dump is expected to hold only the one that fits.
const std::string FreeMia = "PlayScene:/Rooms/Room2/Mia";
// Built from Dock, which has to stay above it: constants in a file are initialised from top to
// bottom.
const std::string ParkedMia = Dock + "/CharactersGroup/ButtonMia/View/Mia";

/// One field of a component in one of the run's dumps; a null value: the
/// object is not in that dump. An empty path: no thing in the dump is dragged.
struct Expect {
    std::string dump, path, type, field;
    json value;
};

/// A scenario the drags have, played with taps only.
struct Scenario {
    const char* what;
    const char* settings;
    std::vector<json> steps;
    std::vector<Expect> expects;
};

// The target is either an object path or an array with two screen coordinates. The double braces
// make a JSON object with one key, not an array.
json Tap(const json& target) { return {{"tap", target}}; }
json Wait(double seconds) { return {{"wait", seconds}}; }
json DumpAs(const std::string& name) { return {{"dump", name}}; }
// Takes the path of the touch object, because the drag component sits there and not on the object
// that is carried.
Expect Held(const std::string& dump, const std::string& touch, bool held) {
    return {dump, touch, "InteractableDragAndDrop", "IsDragging", held};
}
// Reads the grabber's own flag. Scenarios often check it together with Held, since the grabber and
// the dragged object each keep their own idea of whether something is carried.
Expect Holding(const std::string& dump, bool holding) { return {dump, Grab, "TapToGrab", "holding", holding}; }
// The empty path sends the test to AnyDragged, which ignores the other fields given here.
Expect NothingDragged(const std::string& dump) { return {dump, "", "InteractableDragAndDrop", "IsDragging", false}; }

/// Whether any thing in the dump is dragged, wherever it went.
bool AnyDragged(const json& dump) {
    // Searches every scene of the dump. A check at one fixed path would prove little after a room
    // change, because the object may have moved to another parent.
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            for (const json& c : o["components"])
                if (c["type"] == "InteractableDragAndDrop" && c["fields"]["IsDragging"] == true) return true;
    return false;
}

// Two presses to the right lead to Room2, and the tap then opens the dock. The waits add up to
// 15.8 seconds before the scenario's own steps begin.
std::vector<json> ToTheBathroomDock() {
    return {Wait(10), {{"key", "right"}}, Wait(3.5), {{"key", "right"}}, Wait(1.5), Tap(Dock + "/DockButton"), Wait(0.8)};
}
// One press to the right leads to Room1, where the cupboard is.
std::vector<json> ToTheKitchen() { return {Wait(10), {{"key", "right"}}, Wait(6.5)}; }
// Takes the first list by value, so the shared route can be extended without changing anything the
// caller holds.
std::vector<json> Join(std::vector<json> a, const std::vector<json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first row is the control: without the tapToGrab setting the same tap must lift nothing. For
// the cookie, the dumps come 2.0, 3.6 and 5.7 seconds of waiting after the tap on the head, and
// foodState goes from 0 to 1 to 2 before the cookie is let go by itself.
std::vector<Scenario> Scenarios() {
    // A null value is most useful beside a positive one. In parked.json Mia must be missing from
    // her room path and present at her dock path, which shows that she moved and was not copied.
    // The hat's path disappears while it is worn and is valid again once a tap on the head has
    // lifted it off.
    return {
        {"off by default a tap lifts nothing", "--set scene=TestRoom",
         {Wait(10), Tap(Cookie + "/Touch"), Wait(0.5), DumpAs("off.json")},
         {Held("off.json", Cookie + "/Touch", false), Holding("off.json", false)}},
        {"the cookie held over a head is eaten bite by bite and pops back in", "--set scene=TestRoom --set tapToGrab=on",
         {Wait(10), Tap(Cookie + "/Touch"), Wait(0.5), DumpAs("lifted.json"), Tap("TestRoom:/Characters/Gus/HeadTouchDetector"),
          Wait(2.0), DumpAs("bite.json"), Wait(1.6), DumpAs("bite2.json"), Wait(2.1), DumpAs("gone.json")},
         {Held("lifted.json", Cookie + "/Touch", true),
          Holding("lifted.json", true),
          {"lifted.json", Cookie, "InteractableEatable", "foodState", 0},
          {"bite.json", Cookie, "InteractableEatable", "foodState", 1},
          {"bite.json", Cookie, "InteractableEatable", "eatingCharacter", "TestRoom:/Characters/Gus"},
          {"bite.json", Cookie + "/Touch", "InteractableDragAndDrop", "dragAndDropReceivers",
           json::array({"TestRoom:/Characters/Gus/HeadReceiver"})},
          {"bite2.json", Cookie, "InteractableEatable", "foodState", 2},
          Held("gone.json", Cookie + "/Touch", false),
          Holding("gone.json", false)}},
        {"the hat carried to a head is worn when tapped and taken off by a tap on the head",
         "--set scene=TestRoom --set tapToGrab=on",
         {Wait(10), Tap(Hat + "/Touch"), Wait(0.3), Tap("TestRoom:/Characters/Matt/HeadTouchDetector"), Wait(0.8),
          DumpAs("hat-over.json"), Tap(Hat + "/Touch"), Wait(0.8), DumpAs("hat-on.json"),
          Tap("TestRoom:/Characters/Matt/HeadTouchDetector"), Wait(0.3), DumpAs("hat-lifted.json"), Tap(json::array({1400, 800})),
          Wait(0.8), Tap(Hat + "/Touch"), Wait(1.0), DumpAs("hat-off.json")},
         {Held("hat-over.json", Hat + "/Touch", true),
          {"hat-over.json", Hat + "/Touch", "InteractableDragAndDrop", "dragAndDropReceivers",
           json::array({"TestRoom:/Characters/Matt/HeadReceiver"})},
          {"hat-on.json", Hat, "InteractableWearable", "IsWeared", nullptr}, // worn: moved under Matt's head
          Holding("hat-on.json", false),
          Held("hat-lifted.json", Hat + "/Touch", true),
          {"hat-lifted.json", Hat, "InteractableWearable", "IsWeared", false},
          Held("hat-off.json", Hat + "/Touch", false),
          Holding("hat-off.json", false)}},
        {"the kitchen cupboard: a cup taken out, put down on the floor and put back in its place",
         "--set scene=PlayScene --set tapToGrab=on",
         Join(ToTheKitchen(),
              {Tap(Kitchen + "/Cup0/Touch"), Wait(0.8), DumpAs("closed.json"), Tap(Kitchen + "/Cup0/Touch"), Wait(0.3), DumpAs("lifted.json"), Tap(json::array({300, 230})), Wait(1.5),
               DumpAs("out.json"), Tap(Kitchen + "/Cup0/Touch"), Wait(0.3), Tap(Kitchen + "/UpperStore"), Wait(1.0),
               DumpAs("over.json"), Tap(Kitchen + "/Cup0/Touch"), Wait(1.0), DumpAs("back.json")}),
         {{"closed.json", Kitchen + "/Cup0", "InteractableStorable", "IsStored", true}, // the tap opened the door in front
          {"closed.json", Kitchen + "/DoorTouch", "Door", "IsDoorOpen", true},
          Held("closed.json", Kitchen + "/Cup0/Touch", false),
          {"lifted.json", Kitchen + "/Cup0", "InteractableStorable", "IsStored", false},
          Held("lifted.json", Kitchen + "/Cup0/Touch", true),
          {"out.json", Kitchen + "/Cup0", "InteractableStorable", "IsStored", false},
          Held("out.json", Kitchen + "/Cup0/Touch", false),
          Holding("out.json", false),
          Held("over.json", Kitchen + "/Cup0/Touch", true),
          {"back.json", Kitchen + "/Cup0", "InteractableStorable", "IsStored", true},
          {"back.json", Kitchen + "/Cup0", "InteractableStorable", "receiverOwner", Kitchen + "/UpperStore"},
          Held("back.json", Kitchen + "/Cup0/Touch", false)}},
        {"the dock: Mia lifted out by a tap, let go in the room, carried back and parked",
         "--set scene=PlayScene --set tapToGrab=on",
         Join(ToTheBathroomDock(),
              {Tap(Dock + "/CharactersGroup/ButtonMia/TouchDetector"), Wait(0.6), DumpAs("pulled.json"),
               Tap(json::array({1150, 700})), Wait(1.0), Tap(FreeMia + "/Touch"), Wait(1.5), DumpAs("in-room.json"),
               Tap(FreeMia + "/Touch"), Wait(0.5), Tap(json::array({960, 140})), Wait(1.0), DumpAs("parked.json")}),
         {Held("pulled.json", FreeMia + "/Touch", true),
          {"pulled.json", FreeMia, "Character", "isCharacterInDock", false},
          Held("in-room.json", FreeMia + "/Touch", false),
          Holding("in-room.json", false),
          {"in-room.json", FreeMia, "Character", "ActualRoomNumber", 2},
          {"parked.json", ParkedMia, "Character", "isCharacterInDock", true},
          {"parked.json", FreeMia, "Character", "isCharacterInDock", nullptr},
          Holding("parked.json", false)}},
        {"a room change lets go of what is carried", "--set scene=PlayScene --set tapToGrab=on",
         Join(ToTheBathroomDock(), {Tap(Dock + "/CharactersGroup/ButtonMia/TouchDetector"), Wait(0.6),
                                    DumpAs("before.json"), {{"key", "left"}}, Wait(0.2), DumpAs("after.json")}),
         {Held("before.json", FreeMia + "/Touch", true), NothingDragged("after.json"), Holding("after.json", false)}},
        {"the title lets go of what is carried", "--set scene=PlayScene --set tapToGrab=on",
         Join(ToTheBathroomDock(), {Tap(Dock + "/CharactersGroup/ButtonMia/TouchDetector"), Wait(0.6),
                                    {{"key", "back"}}, Wait(0.5), DumpAs("title.json")}),
         {NothingDragged("title.json"), Holding("title.json", false)}},
    };
}

// The parameter is an index into the table, so adding, removing or moving a row changes the number
// in the test names.
class TapToGrabScenario : public ::testing::TestWithParam<int> {};

TEST_P(TapToGrabScenario, TapsCarryAsADragWould) {
    // A copy on purpose: Scenarios() returns a temporary vector, and a reference to one of its
    // elements would dangle after this statement.
    const Scenario scenario = Scenarios()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(scenario.what);
    testsupport::TempDir out;
    // Without a successful run there are no dumps to read, so the test stops here and shows the
    // run's log.
    ASSERT_TRUE(testsupport::RunStepsDumpingIn(out, PLAYHOUSE_BINARY_DIR, scenario.settings, scenario.steps))
        << testsupport::ReadFile(out / "run.log");
    for (const Expect& e : scenario.expects) {
        SCOPED_TRACE(e.dump + " " + e.path + " " + e.type + "." + e.field);
        const json dump = json::parse(testsupport::ReadFile(out / e.dump));
        // This case comes first because an empty path names no object that could be looked up.
        if (e.path.empty()) {
            EXPECT_FALSE(AnyDragged(dump));
            continue;
        }
        const json fields = FieldsOf(dump, e.path, e.type);
        // Absence has to be handled before the assertion below, which treats missing fields as a
        // failure.
        if (e.value.is_null()) {
            EXPECT_TRUE(fields.is_null()) << "not there";
            continue;
        }
        ASSERT_FALSE(fields.is_null()) << "missing";
        // The fields are const, and looking up a key that does not exist in a const JSON object is
        // not allowed. The field name in a row therefore has to be one the component writes to the
        // dump.
        EXPECT_EQ(fields[e.field], e.value);
    }
}

// The end of the range is exclusive and comes from the table itself, so a new row is run without
// any change here.
INSTANTIATE_TEST_SUITE_P(Scenarios, TapToGrabScenario, ::testing::Range(0, static_cast<int>(Scenarios().size())));

} // namespace
