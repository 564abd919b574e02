/*
 * Checks how benchmark output becomes a verdict. ParseResultLine turns one RESULT line into a JSON
 * object, and Evaluate looks up each target's figure among those objects and compares it with a
 * limit or a text. The BenchTargets tests fill `results` through Add before they call Judge, since
 * a target is judged only against what has been added so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/BenchReport.h"

using bench::ParseResultLine;
using nlohmann::ordered_json;

namespace {

// The name, `n` and three figures stand at fixed places, the first figure read as median_us and
// the third as p99_us; key=value pairs follow.
TEST(BenchResultLine, ReadsStatisticsAndPairs) {
    const auto r = ParseResultLine("RESULT house 600 5.44 7.05 11.09 mean_us=7.42 hits=630 reached=yes");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["name"], "house");
    EXPECT_EQ((*r)["n"], 600);
    EXPECT_DOUBLE_EQ((*r)["median_us"].get<double>(), 5.44);
    EXPECT_DOUBLE_EQ((*r)["p99_us"].get<double>(), 11.09);
    // The value's form decides its type: 630 stays an integer, 7.42 becomes a floating-point
    // number and "yes" stays text.
    EXPECT_TRUE((*r)["hits"].is_number_integer());
    EXPECT_EQ((*r)["hits"], 630);
    EXPECT_DOUBLE_EQ((*r)["mean_us"].get<double>(), 7.42);
    EXPECT_EQ((*r)["reached"], "yes");
}

// A word without "=" extends the value before it, so `device` runs on until `draws=` starts the
// next pair.
TEST(BenchResultLine, KeepsSpacesOfAValueThatHasThem) {
    const auto r = ParseResultLine("RESULT render_frame 300 1 2 3 device=OpenGL ES 3.2 (EGL) draws=10");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["device"], "OpenGL ES 3.2 (EGL)");
    EXPECT_EQ((*r)["draws"], 10);
}

// A line must start with RESULT and carry a name, a non-negative count and three numbers. "junk"
// fails because no pair stands before it that it could extend, and "=4" because its key is empty.
TEST(BenchResultLine, RefusesWhatIsNotAResult) {
    for (const char* line : {"", "== bench_house", "info: RESULT house 1 2 3 4", "RESULT house 150 5.29 6.92",
                             "RESULT house many 1 2 3", "RESULT house 150 fast 2 3", "RESULT house -1 1 2 3",
                             "RESULT house 150 1 2 3 junk", "RESULT house 150 1 2 3 =4"})
        EXPECT_FALSE(ParseResultLine(line)) << line;
}

class BenchTargets : public ::testing::Test {
protected:
    std::vector<ordered_json> results;
    // The parsed line is dereferenced unchecked, so it must be a well-formed RESULT line.
    void Add(const char* line) { results.push_back(*ParseResultLine(line)); }
    bench::Verdict Judge(const bench::Target& t) { return bench::Evaluate({t}, results).front(); }
};

// Both results are called "house", so `n` picks the one to judge: 10.00 meets the limit of 10,
// 10.01 does not.
TEST_F(BenchTargets, HoldsAFigureToItsLimitInclusive) {
    Add("RESULT house 150 10.00 0 0");
    Add("RESULT house 2400 10.01 0 0");
    struct Case {
        long long n;
        bool met;
    };
    for (const Case c : {Case{150, true}, Case{2400, false}}) {
        const auto v = Judge({.what = "w", .result = "house", .n = c.n, .field = "median_us", .limit = 10});
        ASSERT_TRUE(v.value) << c.n;
        EXPECT_EQ(v.met, c.met) << c.n;
    }
}

// `per` names a second result whose same field is the divisor: 660 / 40 = 16.5, just over the
// limit of 16. Without the division, 660 would be held against 16.
TEST_F(BenchTargets, DividesByTheFigureItIsPer) {
    Add("RESULT play_scene_1x 1800 40 0 0");
    Add("RESULT play_scene_16x 1800 660 0 0");
    const auto v = Judge({.what = "w", .result = "play_scene_16x", .field = "median_us", .limit = 16,
                          .per = "play_scene_1x"});
    ASSERT_TRUE(v.value);
    EXPECT_DOUBLE_EQ(v.value->get<double>(), 16.5);
    EXPECT_FALSE(v.met);
}

// A figure that can't be found or computed leaves the verdict without a value, and then it counts
// as not met, so a benchmark that never ran can't pass. A base of 0 is treated like a missing base
// and not divided by.
TEST_F(BenchTargets, AMissingFigureIsNeverMet) {
    Add("RESULT play_scene_1x 1800 0 0 0");
    Add("RESULT startup_to_menu 1 1 1 1");
    const bench::Target cases[] = {
        {.what = "no such result", .result = "house", .field = "median_us", .limit = 10},
        {.what = "no such field", .result = "startup_to_menu", .field = "peak_rss_mb", .limit = 100},
        {.what = "base of zero", .result = "startup_to_menu", .field = "median_us", .limit = 16, .per = "play_scene_1x"},
        {.what = "no base", .result = "startup_to_menu", .field = "median_us", .limit = 16, .per = "house"},
        {.what = "no text", .result = "startup_to_menu", .field = "reached", .equals = "yes"},
    };
    for (const bench::Target& t : cases) {
        const auto v = Judge(t);
        EXPECT_FALSE(v.value) << t.what;
        EXPECT_FALSE(v.met) << t.what;
        EXPECT_TRUE(bench::ToJson(v)["value"].is_null()) << t.what;
    }
}

// Here the text is present but different, so the verdict has a value and still isn't met, unlike a
// missing figure.
TEST_F(BenchTargets, ComparesTextExactly) {
    Add("RESULT startup_to_playing_room0 1 1 1 1 reached=no");
    const auto v = Judge({.what = "w", .result = "startup_to_playing_room0", .field = "reached", .equals = "yes"});
    ASSERT_TRUE(v.value);
    EXPECT_FALSE(v.met);
    EXPECT_EQ(bench::ToJson(v)["target"], "= yes");
}

// The figures are chosen to meet every target. A target added to bench::Targets() needs a matching
// line here, or its value stays empty and the test fails; the same catches a misspelt result or
// field name.
TEST_F(BenchTargets, EveryProjectTargetFindsItsFigureInACompleteRun) {
    for (const char* line : {"RESULT play_scene_1x 1800 17 0 0 physics_median_us=8",
                             "RESULT play_scene_4x 1800 20 0 0 physics_median_us=9",
                             "RESULT play_scene_16x 1800 30 0 0 physics_median_us=14", "RESULT house 150 5.3 0 0",
                             "RESULT house 600 5.4 0 0", "RESULT house 2400 6.3 0 0",
                             "RESULT startup_to_menu 1 1000 0 0", "RESULT menu_to_play_scene_work 62 1000 0 0",
                             "RESULT startup_to_playing_room0 1 1 0 0 reached=yes peak_rss_mb=67.5",
                             "RESULT play_scene_picture_half 40 30000 0 0 fps=33.3",
                             "RESULT play_scene_picture_full 40 90000 0 0 ui_draws=12",
                             "RESULT render_ui_frame 90 50000 0 0 draws=6"})
        Add(line);
    for (const bench::Verdict& v : bench::Evaluate(bench::Targets(), results)) {
        EXPECT_TRUE(v.value) << v.target.what;
        EXPECT_TRUE(v.met) << v.target.what;
    }
}

} // namespace
