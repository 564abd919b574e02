/*
 * Builds rotation, placement, projection and view matrices and provides the product, transpose,
 * determinant and inverse. The builders fill named (row, column) cells, while the product and
 * inverse index the column-major array directly, so both depend on the same layout. LookAt and TRS
 * start from Rotate and then add translation. determinant and inverse share one cofactor routine
 * that works in double, and inverse adds a scale-independent test before it divides.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Expects a unit quaternion; another length gives a matrix that is not a pure rotation. For 90
// degrees about y, yy and wy are both 1, so column 2 becomes (1, 0, 0) and +z turns to +x.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling whole columns equals multiplying by the scale matrix on the right, so the scale acts
    // along the object's own axes before the rotation. Scaling rows instead would stretch the
    // already rotated result.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

// Needs a field of view strictly between 0 and 180 degrees, a nonzero aspect and zNear different
// from zFar. With near 1 and far 3 the depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z =
// 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    // Copies view-space z into w, so the later divide shrinks distant points. r(3, 3) must stay 0
    // for this.
    r(3, 2) = 1.0f;
    return r;
}

// Maps each range linearly onto [-1, 1], so the two bounds of a pair must differ. With left 0 and
// right 800 the scale is 0.0025 and the offset -1, which sends 800 to 1. w stays 1, so depth does
// not affect size.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // Camera-to-world is TRS(eye, LookRotation(target - eye, up), 1); the view matrix is its
    // inverse: R^T * Translate(-eye).
    Quaternion rot = Quaternion::LookRotation(target - eye, up);
    Matrix4x4 r = Rotate(Quaternion::Inverse(rot));
    // The eye offset has to be rotated too, because the matrix rotates a point before adding its
    // translation; this is what sends eye itself to the origin.
    Vector3 t = r.MultiplyVector(-eye);
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Each result column is this matrix applied to the matching column of o, so o acts
            // first on a vector. Writing to a separate r keeps the operands intact while they are
            // still being read.
            r.m[col * 4 + row] = m[row] * o.m[col * 4] + m[4 + row] * o.m[col * 4 + 1] +
                                 m[8 + row] * o.m[col * 4 + 2] + m[12 + row] * o.m[col * 4 + 3];
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // Affine matrices leave w at 1. Under Perspective w is the point's view-space z, so a point in
    // the camera plane has no finite image.
    float inv = 1.0f / v.w;
    return {v.x * inv, v.y * inv, v.z * inv};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// Cofactor-based inverse in double. Writes the adjugate to inv and returns the determinant.
double Adjugate(const float* src, double* inv) {
    double a[16];
    // Widening before the products limits the cancellation error in the long sums below.
    for (int i = 0; i < 16; ++i) a[i] = src[i];
    // inv uses the same column-major layout as src, so inv times src is the determinant times the
    // identity.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the source, which reuses cofactors already computed.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    double det = Adjugate(m, inv);
    // Singular when |det| is negligible against the Hadamard bound (|det| <= product of the row
    // lengths, and of the column lengths). The ratio does not depend on how rows (or columns) are
    // scaled, so tiny scales and far translations stay invertible, while matrices that are singular
    // up to float rounding (e.g. a flattened scale under a rotation) give all zeros.
    double rowBound = 1.0, colBound = 1.0;
    // Pass i measures row i and column i together.
    for (int i = 0; i < 4; ++i) {
        double rowSq = 0.0, colSq = 0.0;
        for (int j = 0; j < 4; ++j) {
            rowSq += double(m[j * 4 + i]) * m[j * 4 + i];
            colSq += double(m[i * 4 + j]) * m[i * 4 + j];
        }
        rowBound *= std::sqrt(rowSq);
        colBound *= std::sqrt(colSq);
    }
    // Both bounds hold, so the smaller is the sharper test. A translation of (1000, 1000, 1000)
    // has determinant 1 but a row bound near 1e9, which alone would mark it singular; its column
    // bound is about 1732.
    double bound = rowBound < colBound ? rowBound : colBound;
    // The finite check is needed because a NaN determinant would make both comparisons false and
    // slip through.
    if (!std::isfinite(det) || det == 0.0 || std::fabs(det) <= 1e-6 * bound) return zero();
    double invDet = 1.0 / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] * invDet);
    return r;
}

// Being exact, it treats 0 and -0 as equal, and a matrix holding a NaN differs even from itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

}  // namespace engine
