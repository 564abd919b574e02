/*
 * Scalar helpers checked at their edges: wrapping, short-way angles, rounding of halves, clamping
 * and near-equality. The overload checks run at compile time, so a wrong choice stops the build
 * rather than failing a test.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Mixed int/float calls pick the float overload (not ambiguous, not truncated).
static_assert(Mathf::Clamp(0.5f, 0, 1) == 0.5f);
// With integers throughout, the int overload is used and the result stays an int.
static_assert(Mathf::Clamp(7, 0, 5) == 5);
static_assert(Mathf::Max(0.25f, 0) == 0.25f);
static_assert(Mathf::Min(3, 4) == 3);
// A double mixed with ints must resolve too, and yields a float.
static_assert(Mathf::Clamp(1.5, 0, 1) == 1.0f);

// The result lies from 0 up to but not including the length, also for negative input: -6 + 2 * 5
// is 4, where a plain fmod would give -1. A whole multiple gives 0, not the length.
TEST(MathfRepeat, WrapsNegativeAndPositiveIntoRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 5.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-6.0f, 5.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-370.0f, 360.0f), 350.0f);
}

// The pattern repeats every two lengths. With length 2, 2.5 is on the way back and gives 4 - 2.5 =
// 1.5, while 5 is 1 into the next round.
TEST(MathfPingPong, BouncesAndIsSymmetricForNegatives) {
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-3.0f, 2.0f), 1.0f);
}

// Results lie above -180 and up to 180, so exactly half a turn stays positive while 190 becomes
// -170. Whole turns in either argument drop out: -720 counts as 0.
TEST(MathfDeltaAngle, TakesTheShortWayAcrossTheWrap) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 45.0f), 45.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080.0f, -90.0f), -90.0f);
}

TEST(MathfAngles, LerpAndMoveTowardsAngleGoTheShortWay) {
    // The result isn't wrapped: from 350, half of the 20 degree way is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step larger than the remaining 20 degrees returns the target as it was given, 10 rather
    // than 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfRound, HalvesRoundToEven) {
    struct Case { float in; int out; };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The values just beside 2.5
    // show that only an exact half is treated this way.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0},
                          {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "RoundToInt(" << c.in << ")";
        EXPECT_FLOAT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << "Round(" << c.in << ")";
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfInverseLerp, EqualEndsGiveZeroAndResultIsClamped) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // Equal ends would mean dividing by zero; the answer is 0 even for a value far outside.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    // Ends may run downwards: (2.5 - 10) / (0 - 10) is 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
}

TEST(MathfMisc, EdgeCases) {
    // Zero counts as positive, whichever sign bit it carries, so Sign returns no 0 here.
    EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // The third argument is the blend weight, not a value between the ends: 2 is clamped to 1 and
    // gives the upper end, 4.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the size of the values: a gap of 0.5 passes at a million, while
    // 0.001 fails at 1. Next to 0 a small absolute margin still applies, as the 1e-7 case shows.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_EQ(Mathf::Clamp(-3, 0, 5), 0);
    EXPECT_EQ(Mathf::Clamp(9, 0, 5), 5);
}

}  // namespace
}  // namespace engine
