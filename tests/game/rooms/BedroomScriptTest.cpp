/*
 * One scripted play of the bedroom is checked as a table: each row names a dump, a sentence on
 * what it should show, and a predicate that reads fields, active flags and the room's light from
 * it. The helpers turn a missing object or component into a value that the predicates can handle,
 * and the loop at the end evaluates the rows in the order of play. The rows describe one
 * continuing game, so a step changed in the script can alter what later rows find.
 */
#include <cmath>
#include <functional>
#include <string>

#include "tests/game/PlaySceneRun.h"

namespace {

using gametest::FindComponent;
using gametest::FindObject;
using gametest::json;

// The script's name is a named array and not a literal because it is passed as a template
// argument, which a string literal cannot be.
constexpr char BedroomScript[] = "PlaySceneBedroom.json";
using BedroomByTouch = gametest::PlaySceneRun<BedroomScript>;

const std::string Bedroom = "PlayScene:/Rooms/Room4/View/";

// Gives an empty object when the object or component is missing. Where a predicate indexes that
// result directly, the absent field reads as null and compares unequal to a path or to true.
json Fields(const json& dump, const std::string& path, const char* type) {
    const json* o = FindObject(dump, Bedroom + path);
    const json* c = o ? FindComponent(*o, type) : nullptr;
    return c ? (*c)["fields"] : json::object();
}
bool Active(const json& dump, const std::string& path) {
    const json* o = FindObject(dump, Bedroom + path);
    return o && (*o)["active"].get<bool>();
}
// Without a controller the result is -1, which is far from both levels checked below, 0.9 and 0.5,
// so the row fails.
float RoomLight(const json& dump) {
    const json* room = FindObject(dump, "PlayScene:/Rooms/Room4");
    const json* c = room ? FindComponent(*room, "RoomController") : nullptr;
    return c ? (*c)["fields"]["RoomLightIntensity"].get<float>() : -1.0f;
}

// Played by a child's fingers at screen points: two plushes dropped on the
// bed, Mia pulled from the dock into it, the blanket pulled up, the mobile,
// the clock, the wardrobe, both curtains and the other pillow.
TEST_F(BedroomByTouch, EachStepOfPlayShowsInTheRoom) {
    struct Step {
        const char* dump;
        const char* what;
        // The rows' lambdas capture nothing: Bedroom and the helpers have namespace scope, and the
        // dump comes in as the argument.
        std::function<bool(const json&)> holds;
    };
    const Step steps[] = {
        {"bedroom-start.json", "the bed starts with its yellow spread, awake, lights on",
         [](const json& d) {
             // References to other objects are dumped as full scene paths, so they are compared
             // with Bedroom plus the path. Exactly one of the two spreads may be active.
             return Active(d, "Bed/BedView/BedSpreads/Sunny") && !Active(d, "Bed/BedView/BedSpreads/Sky") &&
                    !Active(d, "Bed/BedView/ZZZ") && Fields(d, "Bed/Sleep", "Bed")["pillowInBed"] ==
                                                           Bedroom + "Bed/BedView/Pillow" &&
                    std::abs(RoomLight(d) - 0.9f) < 1e-4f;
         }},
        {"bedroom-plushes.json", "the teddy lies on the left, the bunny on the right",
         [](const json& d) {
             const json bed = Fields(d, "Bed/Sleep", "Bed");
             return bed["plushInBedLeftHand"] == Bedroom + "Bed/BedView/Teddy" &&
                    bed["plushInBedRightHand"] == Bedroom + "Bed/BedView/Bunny";
         }},
        {"bedroom-in-bed.json", "Mia is in bed with the blanket down",
         [](const json& d) {
             const json bed = Fields(d, "Bed/Sleep", "Bed");
             // Mia's path now runs through the bed's SleepAnchor, so this also checks that she was
             // moved under it. A scale of 0.3 is the blanket down, and ZZZ must still be off, so
             // that the next row can tie sleep to the blanket.
             return bed["characterInBed"] == Bedroom + "Bed/BedView/SleepAnchor/Mia" &&
                    std::abs(bed["bedSpreadsScaleInZ"].get<float>() - 0.3f) < 1e-4f && !Active(d, "Bed/BedView/ZZZ");
         }},
        {"bedroom-asleep.json", "the blanket pulled up to the chin puts her to sleep",
         [](const json& d) {
             // The finger sets how far the blanket comes up, so this is a threshold and not an
             // exact value as in the row before.
             return Fields(d, "Bed/Sleep", "Bed")["bedSpreadsScaleInZ"].get<float>() > 0.95f &&
                    Active(d, "Bed/BedView/ZZZ");
         }},
        {"bedroom-mobile-clock.json", "the mobile turns with the night light on; the clock rings",
         [](const json& d) {
             // All three must hold in the same dump, so it has to be taken while the clock is
             // still ringing and the mobile still turning.
             return Fields(d, "Mobile/Touch", "Mobile")["isActive"] == true && Active(d, "NightLight") &&
                    Fields(d, "Nightstand/ClockTouch", "AlarmClock")["isBusy"] == true;
         }},
        {"bedroom-wardrobe.json", "the wardrobe's door rolls up and its rail comes down",
         [](const json& d) {
             const json* door = FindObject(d, Bedroom + "Wardrobe/Door");
             // The door test comes before the scale is read, because the pointer is null if the
             // path is not found. Rolled up, the door is squashed in height to under a tenth.
             return Fields(d, "Wardrobe/DoorTouch", "Door")["IsDoorOpen"] == true && door &&
                    (*door)["scale"][1].get<float>() < 0.1f;
         }},
        {"bedroom-curtains.json", "both curtains drawn shut dim the room to 0.5",
         [](const json& d) { return std::abs(RoomLight(d) - 0.5f) < 1e-3f; }},
        {"bedroom-pillow.json", "the blue pillow swaps in and the spread turns blue",
         [](const json& d) {
             const json bed = Fields(d, "Bed/Sleep", "Bed");
             // Spread 1 is Sky, the blue one. The first pillow must now be found under Props
             // instead of BedView, which shows that the two changed places and that neither was
             // lost.
             return bed["actualBedSpread"] == 1 && bed["pillowInBed"] == Bedroom + "Bed/BedView/PillowBlue" &&
                    Active(d, "Bed/BedView/BedSpreads/Sky") && !Active(d, "Bed/BedView/BedSpreads/Sunny") &&
                    FindObject(d, Bedroom + "Props/Pillow");
         }},
    };
    for (const Step& s : steps) {
        // EXPECT and not ASSERT below lets the remaining rows run after a failure, and the trace
        // names the step that failed.
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.holds(Dump(s.dump)));
    }
}

} // namespace
