/*
 * Tolerant comparisons for the math tests, for use inside EXPECT_TRUE. Each returns an
 * AssertionResult, so a failure prints both values or the first differing element instead of a
 * bare "false". The functions are inline because the header may be included by several test
 * sources.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathPrint.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::mathtest {

// The tolerance holds for each component on its own, not for the distance. A NaN fails, since its
// comparison with tol is false.
inline ::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << " (tol " << tol << ")";
}

// Same rotation (q and -q count as equal), within tolDegrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDegrees = 0.01f) {
    float angle = Quaternion::Angle(actual, expected);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << ", " << angle
                                         << " degrees apart";
}

// Each angle equal modulo 360.
inline ::testing::AssertionResult AnglesNear(const Vector3& actual, const Vector3& expected, float tol = 0.01f) {
    // DeltaAngle gives the short way round, so 359.995 and 0 differ by 0.005 and pass.
    if (std::fabs(Mathf::DeltaAngle(actual.x, expected.x)) <= tol &&
        std::fabs(Mathf::DeltaAngle(actual.y, expected.y)) <= tol &&
        std::fabs(Mathf::DeltaAngle(actual.z, expected.z)) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << " (mod 360, tol " << tol
                                         << ")";
}

inline ::testing::AssertionResult MatNear(const Matrix4x4& actual, const Matrix4x4& expected, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN element counts as a mismatch; a plain > would let
        // it through. A tol of 0 demands equal values.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tol)) {
            // Storage is column by column: index 13 is row 1, column 3.
            return ::testing::AssertionFailure() << "element (row " << i % 4 << ", col " << i / 4 << "): got "
                                                 << actual.m[i] << ", expected " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::mathtest
