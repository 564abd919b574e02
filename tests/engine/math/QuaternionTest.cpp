/*
 * Checks quaternion conversion to and from Euler angles, vector rotation, composition,
 * construction from directions, interpolation and the axis-angle form. The convention behind the
 * expected values is a left-handed frame with x right, y up and z forward, angles in degrees, and
 * Euler angles applied z first, then x, then y. Whole rotations are mostly compared through
 * SameRotation, because q and -q, or two different Euler triples, can mean the same turn. Vectors
 * go through VecNear and angle triples through AnglesNear. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::AnglesNear;
using mathtest::SameRotation;
using mathtest::VecNear;

// --- Euler -> quaternion -> Euler -------------------------------------------------------------

struct EulerCase {
    // Degrees of any sign or size, so inputs such as -190 or 750 are allowed here.
    Vector3 in;
    Vector3 expected;  // what eulerAngles() reads back, each in [0, 360)
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EulerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << "Euler" << c.in << " -> " << c.expected; }

class MathQuaternionEulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Reading angles back need not return the input, so two separate things are checked: the exact
// triple that eulerAngles() settles on, and that this triple rebuilds the same rotation.
TEST_P(MathQuaternionEulerRoundTrip, ReadsBackNormalisedAndEquivalent) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        // The range is half-open. A tiny negative angle such as -1e-9 plus 360 rounds to exactly
        // 360 in float, and the upper check is there to catch that.
        EXPECT_GE(e[i], 0.0f) << "component " << i << " of " << e;
        EXPECT_LT(e[i], 360.0f) << "component " << i << " of " << e;
    }
    EXPECT_TRUE(AnglesNear(e, c.expected));
    // Holds even where the numbers change: {120, 0, 0} reads back as {60, 180, 180}, and both
    // triples must build the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
}

// Expected values by hand: 750 - 720 = 30 and -190 + 360 = 170 for plain wrapping. For x = 120 the
// pitch becomes 180 - 120 = 60 while y and z each gain 180. At x = 90, {90, 0, 45} keeps y - z =
// -45, which wraps to 315, and z reads 0.
INSTANTIATE_TEST_SUITE_P(
    Math, MathQuaternionEulerRoundTrip,
    ::testing::Values(
        // zero and single axes
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 0, 0}, {30, 0, 0}}, EulerCase{{0, 45, 0}, {0, 45, 0}},
        EulerCase{{0, 0, 60}, {0, 0, 60}}, EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
        // mixed
        EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{45, 200, 300}, {45, 200, 300}},
        EulerCase{{-30, 120, 45}, {330, 120, 45}},
        // beyond 180 and beyond 360
        EulerCase{{0, 270, 0}, {0, 270, 0}}, EulerCase{{0, 750, 0}, {0, 30, 0}}, EulerCase{{20, 190, 350}, {20, 190, 350}},
        // negative
        EulerCase{{-30, -45, -60}, {330, 315, 300}}, EulerCase{{0, -190, 0}, {0, 170, 0}},
        EulerCase{{-10, 0, 0}, {350, 0, 0}},
        // near the gimbal: still the same numbers
        EulerCase{{89, 30, 40}, {89, 30, 40}}, EulerCase{{-89.5f, 10, 20}, {270.5f, 10, 20}},
        EulerCase{{85, 300, 100}, {85, 300, 100}},
        // x beyond +-90: an equivalent rotation with x back in range
        EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}},
        EulerCase{{270, 10, 0}, {270, 10, 0}},
        // at the gimbal: z folded into y (x = +90: y - z; x = -90: y + z)
        EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
        EulerCase{{-90, 30, 20}, {270, 50, 0}}, EulerCase{{90, 0, 45}, {90, 315, 0}}));

TEST(MathQuaternionEuler, IsYTimesXTimesZ) {
    // Covers each sign, an x next to the pole (89), an x past it (200) and a z beyond a full turn
    // (-400).
    const Vector3 samples[] = {{10, 20, 30}, {-70, 135, 250}, {89, -1, 2}, {200, 300, -400}};
    for (const Vector3& e : samples) {
        // The rightmost factor acts first on a vector, so this product turns about z, then x, then
        // y.
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up()) * Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected, 1e-3f)) << e;
    }
}

// --- Basis vectors: left-hand rule and Z, X, Y order ------------------------------------------

TEST(MathQuaternionRotate, BasisVectorsFollowTheLeftHandRule) {
    // Positive quarter turns run forward, right, back about y; up, forward, down about x; right,
    // up, left about z. A sign slip in the rotation formula would reverse one of these cycles.
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3::back()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left()));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(-90, Vector3::up()) * Vector3::forward(), Vector3::left()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 180, 0) * Vector3::forward(), Vector3::back()));
}

// Each case leaves one angle at zero, so it isolates the order of the other two. In the last one,
// x first would leave right alone and z would then turn it into up, not forward.
TEST(MathQuaternionRotate, EulerAppliesZThenXThenY) {
    // z turns right into up, then y keeps up. (Y first would give back.)
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()));
    // x turns up into forward, then y turns forward into right. (Y first would give forward.)
    EXPECT_TRUE(VecNear(Quaternion::Euler(90, 90, 0) * Vector3::up(), Vector3::right()));
    // z turns right into up, then x turns up into forward.
    EXPECT_TRUE(VecNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));
}

TEST(MathQuaternionCompose, RightOperandAppliesFirst) {
    Quaternion a = Quaternion::Euler(90, 0, 0);
    Quaternion b = Quaternion::Euler(0, 90, 0);
    // No component is zero, so the comparison does not pass just because the vector lies on one of
    // the two axes.
    Vector3 v(0.3f, -0.2f, 0.9f);
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
    EXPECT_TRUE(VecNear((a * b) * Vector3::forward(), Vector3::right()));  // b: forward -> right; a keeps right
    // Here a acts first and turns forward into down, which b, a turn about y, leaves alone.
    // Swapping the operands gives right instead, so the two results tell the orders apart.
    EXPECT_TRUE(VecNear((b * a) * Vector3::forward(), Vector3::down()));
}

TEST(MathQuaternionCompose, InverseUndoes) {
    Quaternion q = Quaternion::Euler(15, 250, -40);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    Vector3 v(1, 2, 3);
    // The inverse stands on the left here and on the right above, so both sides are covered.
    EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
}

TEST(MathQuaternionEquality, NegatedQuaternionIsTheSameRotation) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components leaves the rotation unchanged, so equality must not compare
    // component by component.
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // Limits how loose the equality may be. The two are 1 degree apart, so their dot product is
    // cos(0.5 degrees), about 0.99996; a tolerance on it wider than about 4e-5 would call them
    // equal.
    EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
}

// --- LookRotation / FromToRotation ------------------------------------------------------------

TEST(MathQuaternionLookRotation, MatchesKnownRotations) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    // The factor 5 shows that the length of the direction does not matter.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::left() * 5.0f), Quaternion::Euler(0, 270, 0)));
    // The second argument steers the roll: down with up hinted as forward is the pitch of 90 that
    // carries forward to down and up to forward.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()), Quaternion::Euler(90, 0, 0)));
    // The view direction is unchanged, so the whole result is roll: -90 about z carries up onto
    // the hinted right.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 0, -90)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(1, 0, 1)), Quaternion::Euler(0, 45, 0)));
    // Looking 45 degrees down while facing +z is a pitch of +45 (positive x tilts forward downwards).
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(0, -1, 1)), Quaternion::Euler(45, 0, 0)));
}

TEST(MathQuaternionLookRotation, ForwardIsExactAndUpStaysOnItsSide) {
    const Vector3 dirs[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0.1f, -3, 0.2f}, {0, 0, -1}};
    // Neither unit length nor on an axis, and not parallel to one of the directions, so the hint
    // has to be corrected for every case.
    const Vector3 up(0.2f, 1, -0.1f);
    for (const Vector3& d : dirs) {
        Quaternion q = Quaternion::LookRotation(d, up);
        // The forward direction has priority and must match exactly; the up hint may only choose
        // the roll around it.
        EXPECT_TRUE(VecNear(q * Vector3::forward(), d.normalized(), 1e-5f)) << d;
        Vector3 u = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(u, d.normalized()), 0.0f, 1e-5f);
        // Being perpendicular to forward still allows an upside-down result, which this sign check
        // rules out.
        EXPECT_GT(Vector3::Dot(u, up), 0.0f);
        // A right vector perpendicular to the hint keeps the resulting up in the plane of forward
        // and hint, which is as close to the hint as it can get.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), up), 0.0f, 1e-5f) << "no roll relative to up";
    }
}

TEST(MathQuaternionLookRotation, DegenerateInputs) {
    // A zero vector has no direction to look along, so the result falls back to no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // up parallel to forward: still looks the right way
    EXPECT_TRUE(VecNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
    // With forward along the up axis their cross product is zero and the roll is arbitrary. That
    // is why only the forward direction is checked and not a full rotation.
    EXPECT_TRUE(VecNear(Quaternion::LookRotation(Vector3::down() * 2.0f) * Vector3::forward(), Vector3::down()));
}

TEST(MathQuaternionFromToRotation, MatchesKnownRotations) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::right(), Vector3::up() * 3.0f), Quaternion::Euler(0, 0, 90)));
    // (2, 4, 6) is twice (1, 2, 3), so the directions agree and nothing has to turn.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3(1, 2, 3), Vector3(2, 4, 6)), Quaternion::identity()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(MathQuaternionFromToRotation, MapsFromOntoToIncludingOpposite) {
    // Opposite vectors have a zero cross product, so it gives no turning axis and a perpendicular
    // one must be found another way. All three main axes are listed because a single fixed
    // fallback axis would be parallel to one of them.
    const std::pair<Vector3, Vector3> pairs[] = {{{1, 2, 3}, {-3, 0.5f, 2}},
                                                 {Vector3::forward(), Vector3::back()},
                                                 {Vector3::right(), Vector3::left()},
                                                 {Vector3::up(), Vector3::down()},
                                                 {{0.3f, 0.4f, 0.5f}, {-0.3f, -0.4f, -0.5f}}};
    for (const auto& [from, to] : pairs) {
        Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(VecNear(q * from.normalized(), to.normalized(), 1e-5f)) << from << " -> " << to;
        // The turn must be no larger than the angle between the vectors. A rotation with added
        // twist about the target would still map from onto to, but fail here.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(from, to), 0.01f);
    }
}

// --- Interpolation ----------------------------------------------------------------------------

TEST(MathQuaternionSlerp, MidpointAndShortestWay) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // At the midpoint a normalised linear blend bisects the arc just as Slerp does. At other
    // fractions the two differ, so this equality is not to be extended to 0.25.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // clamped vs unclamped
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Without clamping, t = 2 carries on past b to twice the 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // across 0/360 and with a negated end: still the short way round
    Quaternion c = Quaternion::Euler(0, 10, 0);
    // The short way from 10 to 350 is 20 degrees through 0; the long way would put the midpoint at
    // 180.
    Quaternion d = Quaternion::Euler(0, 350, 0);
    Quaternion negD(-d.x, -d.y, -d.z, -d.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, d, 0.5f), Quaternion::identity()));
    // d and negD are the same rotation, but one of them has a negative dot product with c.
    // Interpolation must flip the sign in that case, or it takes the long way round.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, negD, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(c, negD, 0.5f), Quaternion::identity()));
    // mixed axes: midpoint is half the angle from each end
    Quaternion e = Quaternion::Euler(30, 60, 90);
    Quaternion f = Quaternion::Euler(-40, 200, 10);
    Quaternion mid = Quaternion::Slerp(e, f, 0.5f);
    // Taken together, the two halves adding up to the full angle place mid on the shortest arc and
    // not merely at equal distance from both ends.
    EXPECT_NEAR(Quaternion::Angle(e, mid), Quaternion::Angle(e, f) / 2.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(mid, f), Quaternion::Angle(e, f) / 2.0f, 0.01f);
}

TEST(MathQuaternionRotateTowards, StepsByAtMostMaxDegrees) {
    Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 30.0f), Quaternion::Euler(0, 30, 0)));
    // The 90 degrees left are less than the allowed 200, so it stops at the target without
    // overshooting.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 200.0f), target));
    // No angle is left here, so a step computed as limit over angle would divide by zero.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, target, 5.0f), target));
}

TEST(MathQuaternionAngleAxis, RoundTripsThroughToAngleAxis) {
    // The axis is passed with length sqrt(14) and must be normalised inside; it is expected back
    // with unit length.
    Quaternion q = Quaternion::AngleAxis(70.0f, Vector3(1, 2, 3));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(VecNear(axis, Vector3(1, 2, 3).normalized(), 1e-5f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 70.0f, 1e-3f);

    // angle still holds about 70 from above, so reading 0 proves that it was written. No turn has
    // no particular axis, so any unit vector is accepted.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(MathQuaternionEuler, RoundTripsOverAGridIncludingNearTheGimbal) {
    // Values crowd around the poles at +-90 and their equivalents at +-270. In float the sine of
    // 89.99 degrees already rounds to 1, so a pitch taken from the sine alone would lose these
    // differences.
    const float xs[] = {-270, -180, -135, -90.001f, -90, -89.999f, -45, 0, 1e-4f, 45, 89.99f, 89.9999f,
                        90, 90.0001f, 90.01f, 135, 180, 269.999f, 270, 359.9f};
    const float ys[] = {-725, -180, -1, 0, 33, 180, 270.5f, 359.999f};
    const float zs[] = {-90, -0.5f, 0, 17, 180, 300};
    for (float ex : xs)
        for (float ey : ys)
            for (float ez : zs) {
                Quaternion q = Quaternion::Euler(ex, ey, ez);
                Vector3 e = q.eulerAngles();
                // ASSERT ends the test at the first bad triple, where EXPECT could report hundreds
                // of grid points for one fault.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01f)) << Vector3(ex, ey, ez) << " read " << e;
                ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360) << e;
                // Near or past the poles another triple may be read back, so there only the
                // rotation counts. Inside them the numbers must agree too, up to whole turns: a y
                // of -725 reads back as 355.
                if (std::fabs(ex) < 89.0f) {
                    ASSERT_TRUE(AnglesNear(e, Vector3(ex, ey, ez), 0.01f)) << Vector3(ex, ey, ez);
                }
            }
}

}  // namespace
}  // namespace engine
