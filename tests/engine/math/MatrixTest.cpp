/*
 * The conventions of the 4x4 matrix: column-major storage, column vectors, cameras looking along
 * +z and clip depth from -1 to 1. Builders are checked against the same result worked out another
 * way or against points whose image is known. Inverses are checked by multiplying back, and
 * singular input must give the zero matrix.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::MatNear;
using mathtest::VecNear;

TEST(MathMatrix, ColumnMajorLayout) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(t(0, 3), 1.0f);
    // Element (row, col) is stored at row + 4 * col, so the translation in column 3 fills m[12] to
    // m[14].
    EXPECT_FLOAT_EQ(t.m[12], 1.0f);
    EXPECT_FLOAT_EQ(t.m[13], 2.0f);
    EXPECT_FLOAT_EQ(t.m[14], 3.0f);
    EXPECT_FLOAT_EQ(t.m[15], 1.0f);
}

TEST(MathMatrix, TRSScalesThenRotatesThenTranslates) {
    // Uneven scale together with a rotation makes the order matter; with equal scale factors,
    // swapping the two would go unnoticed.
    const Vector3 pos(1, -2, 3);
    const Quaternion rot = Quaternion::Euler(10, 200, -30);
    const Vector3 scale(2, 0.5f, 3);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    // The rightmost factor acts on the point first, hence scale, rotation, translation.
    EXPECT_TRUE(MatNear(m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale)));
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -4, 2}, {-3, 7, 1}};
    for (const Vector3& p : points) {
        Vector3 byHand = pos + rot * Vector3::Scale(scale, p);
        EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(p), byHand, 1e-4f)) << p;
        // The bottom row of a TRS matrix is 0, 0, 0, 1, so the version with the perspective divide
        // divides by 1 and must agree with the 3x4 one.
        EXPECT_TRUE(VecNear(m.MultiplyPoint(p), byHand, 1e-4f)) << p;
        // Directions are scaled and rotated but not moved, so pos is left out.
        EXPECT_TRUE(VecNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-4f)) << p;
    }
    EXPECT_TRUE(VecNear(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward()), Vector3::right()));
}

TEST(MathMatrix, InverseTimesMatrixIsIdentity) {
    // The projection has a bottom row that isn't 0, 0, 0, 1, so a shortcut that inverts only
    // rotation, scale and translation would fail on it.
    const Matrix4x4 samples[] = {
        Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(10, 200, -30), Vector3(2, 0.5f, 3)),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-5, 5, -3, 3, 0.1f, 100),
        Matrix4x4::LookAt(Vector3(4, 5, -6), Vector3(0, 1, 0), Vector3::up()),
        Matrix4x4::Scale(Vector3(1e-3f, 1e3f, 2)),
    };
    for (const Matrix4x4& m : samples) {
        EXPECT_TRUE(MatNear(m.inverse() * m, Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(MatNear(m * m.inverse(), Matrix4x4::identity(), 1e-4f));
    }
    EXPECT_TRUE(MatNear(Matrix4x4::identity().inverse(), Matrix4x4::identity(), 0.0f));

    // A small object far from the origin is not "singular" (its inverse holds entries near 1e6,
    // so compare in the direction that stays well-scaled).
    Matrix4x4 small = Matrix4x4::TRS(Vector3(300, -50, 800), Quaternion::Euler(30, 40, 50), Vector3(1e-3f, 1e-3f, 1e-3f));
    // The determinant is about 1e-9, yet the matrix is invertible; a fixed cutoff on the
    // determinant could wrongly reject it.
    EXPECT_TRUE(MatNear(small * small.inverse(), Matrix4x4::identity(), 1e-3f));
    // Entries near 1e6 have float steps of about 0.06, which is why the tolerance is as wide as
    // 0.1.
    EXPECT_TRUE(VecNear(small.inverse().MultiplyPoint(Vector3(300, -50, 800)), Vector3::zero(), 0.1f));
}

TEST(MathMatrix, SingularInverseIsAllZero) {
    // Inverting a singular matrix yields zeros rather than infinities or NaN, and the tolerance of
    // 0 allows no leftovers. Callers can recognise failure by this result.
    EXPECT_TRUE(MatNear(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero(), 0.0f));
    EXPECT_TRUE(MatNear(Matrix4x4::zero().inverse(), Matrix4x4::zero(), 0.0f));
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3::one());
    for (int col = 0; col < 4; ++col) m(2, col) = m(0, col) * 3.0f;  // row 2 = 3 * row 0, up to rounding
    EXPECT_TRUE(MatNear(m.inverse(), Matrix4x4::zero(), 0.0f));
    // Flattened along a rotated axis: no zero row or column, singular up to rounding.
    Matrix4x4 flat = Matrix4x4::Rotate(Quaternion::Euler(20, 30, 40)) * Matrix4x4::Scale(Vector3(1, 0, 1)) *
                     Matrix4x4::Rotate(Quaternion::Euler(-10, 70, 5));
    // Rounding can leave a tiny nonzero determinant here, so comparing it with exactly 0 isn't
    // enough. The check must still accept the small but valid matrix from the inverse test, so it
    // has to take the size of the entries into account.
    EXPECT_TRUE(MatNear(flat.inverse(), Matrix4x4::zero(), 0.0f));
}

TEST(MathMatrix, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3));
    Matrix4x4 t = m.transpose();
    // Elements are only moved, never computed, so exact equality is right.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
}

TEST(MathMatrixPerspective, NearAndFarPlanesMapToMinusOneAndOne) {
    const float fov = 60.0f, aspect = 2.0f, n = 0.5f, f = 100.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // MultiplyPoint divides by w, so these are normalised coordinates, with the near plane at -1
    // and the far plane at 1.
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(0, 0, n)), Vector3(0, 0, -1)));
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(0, 0, f)), Vector3(0, 0, 1), 1e-4f));
    // Frustum edges: top and right of the near and far planes.
    float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // The view's half height at distance z is z * tan(30°), about 0.289 at the near plane. Half
    // the width is that times the aspect, so the edges land on 1 and -1 at either depth.
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(0, n * halfH, n)), Vector3(0, 1, -1)));
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(f * halfH * aspect, -f * halfH, f)), Vector3(1, -1, 1), 1e-4f));
    // Clip w is view-space z (in front of the camera is positive).
    Vector4 clip = p * Vector4(0, 0, 7, 1);
    // Multiplying the Vector4 directly skips the divide, which leaves w visible.
    EXPECT_FLOAT_EQ(clip.w, 7.0f);
    // Depth grows with distance.
    EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, 1)).z, p.MultiplyPoint(Vector3(0, 0, 2)).z);
}

TEST(MathMatrixOrtho, BoxCornersMapToTheClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 20);
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(-4, -1, 0.5f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(6, 3, 20)), Vector3(1, 1, 1)));
    // The middle of the box, (-4 + 6) / 2, (-1 + 3) / 2 and (0.5 + 20) / 2, lands on the origin;
    // depth is linear here, unlike in the perspective case.
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(1, 1, 10.25f)), Vector3(0, 0, 0)));
}

TEST(MathMatrixLookAt, WorldToCameraSpaceLookingAlongPlusZ) {
    Matrix4x4 v = Matrix4x4::LookAt(Vector3(0, 0, -10), Vector3::zero(), Vector3::up());
    // The origin is 10 in front of the eye, and in front means positive z in camera space.
    EXPECT_TRUE(VecNear(v.MultiplyPoint(Vector3::zero()), Vector3(0, 0, 10)));
    EXPECT_TRUE(VecNear(v.MultiplyPoint(Vector3(1, 2, 0)), Vector3(1, 2, 10)));

    // Camera at +x looking back at the origin: its right is world +z.
    Matrix4x4 side = Matrix4x4::LookAt(Vector3(5, 0, 0), Vector3::zero(), Vector3::up());
    // The point is 5 ahead of the camera and 1 to its right, hence (1, 0, 5).
    EXPECT_TRUE(VecNear(side.MultiplyPoint(Vector3(0, 0, 1)), Vector3(1, 0, 5)));
    EXPECT_TRUE(VecNear(side.MultiplyPoint(Vector3(0, 3, 0)), Vector3(0, 3, 5)));

    // The inverse of the camera's own transform.
    Vector3 eye(3, 4, -2), target(-1, 0, 5);
    Matrix4x4 cam = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one());
    // cam takes camera space to world space and LookAt goes the other way, so the product cancels.
    // The slanted view direction exercises all three axes at once.
    EXPECT_TRUE(MatNear(Matrix4x4::LookAt(eye, target, Vector3::up()) * cam, Matrix4x4::identity(), 1e-5f));
}

}  // namespace
}  // namespace engine
