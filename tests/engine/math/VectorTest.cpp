/*
 * Checks the vector, rectangle and ray helpers against values worked out by hand, with zero
 * vectors and edge cases mixed in. Results that go through division or square roots are compared
 * with a tolerance. The tests are independent of one another.
 */
#include <gtest/gtest.h>

#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::VecNear;

TEST(MathVector3, SignedAngleFollowsTheLeftHandRule) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // Turning the reference axis over flips the sign, although the two directions stay the same.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // So close to opposite, the cosine may round beyond -1, where acos would give NaN.
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(-1, 1e-4f, 0)), 180.0f, 0.01f);
    // Cross in a left-handed frame: right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(MathVector3, ProjectAndReflect) {
    Vector3 v(3, 4, 5);
    // The axis length cancels out: dot 8 over squared length 4 gives 2, times (0, 2, 0) is (0, 4,
    // 0).
    EXPECT_TRUE(VecNear(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5)));
    EXPECT_TRUE(VecNear(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(VecNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
}

TEST(MathVector3, NormalizeZeroAndClampMagnitude) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_TRUE(VecNear(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f)));
    // Length 5 is cut to 2.5, so each component halves; a shorter vector stays as it is.
    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude(Vector3(0, 3, 4), 2.5f), Vector3(0, 1.5f, 2)));
    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10.0f), Vector3(0, 3, 4)));
    EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 3, 4), 1.0f), Vector3(0, 0.6f, 0.8f)));
    // A step of 9 exceeds the distance of 5 and must end on the target, not behind it.
    EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 3, 4), 9.0f), Vector3(0, 3, 4)));
}

TEST(MathVector3, ConvertsToAndFromVector2) {
    Vector3 v3 = Vector2(1, 2);
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    Vector2 v2 = Vector3(4, 5, 6);
    EXPECT_EQ(v2, Vector2(4, 5));
}

TEST(MathVectorEquality, IsApproximate) {
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));
}

// Lower edges belong to the rectangle and upper ones do not, so a point on a shared edge lies in
// one neighbour only.
TEST(MathRect, ContainsIsHalfOpenAndOverlapsNeedsInterior) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2(9.99f, 4.99f)));
    EXPECT_FALSE(r.Contains(Vector2(10, 2)));
    EXPECT_FALSE(r.Contains(Vector2(2, 5)));
    EXPECT_FALSE(r.Contains(Vector2(-0.01f, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edge
    // Takes corners, not sizes: 4 - 1 = 3 wide and 6 - 2 = 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
}

TEST(MathRay, NormalisesDirection) {
    Ray ray(Vector3(1, 1, 1), Vector3(0, 0, 10));
    EXPECT_TRUE(VecNear(ray.direction, Vector3::forward()));
    // Distance counts along the unit direction: z = 1 + 2.5, not 1 + 25.
    EXPECT_TRUE(VecNear(ray.GetPoint(2.5f), Vector3(1, 1, 3.5f)));
}

}  // namespace
}  // namespace engine
