#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/DumpQuery.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

/// Three things on the test room's kitchen table, each under its own finger.
const std::vector<std::string> Things = {"TestRoom:/Kitchen/Cookie", "TestRoom:/Kitchen/Broccoli",
                                         "TestRoom:/Kitchen/Milk"};

/// Fingers put down on the things through the runner, `gaps[i]` seconds
/// before finger i + 1 (one runner step is one frame), then each moved up
/// well past the drag threshold and held there.
std::string Steps(const std::vector<double>& gaps) {
    json steps = json::array({{{"wait", 10.0}}});
    const std::size_t fingers = gaps.size() + 1;
    for (std::size_t f = 0; f < fingers; ++f) {
        steps.push_back({{"down", Things[f] + "/Touch"}, {"finger", f}});
        if (f < gaps.size() && gaps[f] > 0) steps.push_back({{"wait", gaps[f]}});
    }
    for (int rise = 1; rise <= 4; ++rise)
        for (std::size_t f = 0; f < fingers; ++f)
            steps.push_back({{"move", {500 + 200 * static_cast<int>(f), 220 + 60 * rise}}, {"finger", f}});
    steps.push_back({{"wait", 0.3}});
    return steps.dump();
}

TEST(PalmScenario, AHandOfFingersStartsNothingWhileFingersApartInTimeEachDrag) {
    struct Case {
        const char* what;
        std::vector<double> gaps;
        std::vector<bool> dragging;
    };
    const Case cases[] = {
        {"three within 60 ms: a palm", {0, 0}, {false, false, false}},
        {"two far apart in time", {0.5}, {true, true}},
        {"two at once", {0}, {true, true}},
        {"a third while two are down", {0.3, 0.3}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir out;
        ASSERT_TRUE(testsupport::RunSteps(out, PLAYHOUSE_BINARY_DIR, "--set scene=TestRoom", Steps(c.gaps)))
            << testsupport::ReadFile(out / "run.log");
        const json end = json::parse(testsupport::ReadFile(out / "end.json"));
        for (std::size_t f = 0; f < c.dragging.size(); ++f) {
            SCOPED_TRACE(Things[f]);
            const json drag = testsupport::FieldsOf(end, Things[f] + "/Touch", "InteractableDragAndDrop");
            ASSERT_FALSE(drag.is_null());
            EXPECT_EQ(drag["IsDragging"], c.dragging[f]);
        }
    }
}

} // namespace
