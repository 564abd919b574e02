#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major: m[col * 4 + row] (OpenGL upload order). Column vectors: M * v.
// Left-handed view space, camera looking down +z; clip-space z in [-1, 1].
struct Matrix4x4 {
    float m[16] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // Translate * Rotate * Scale: scales, then rotates, then translates a point.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r = identity();
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    static Matrix4x4 Rotate(const Quaternion& q);
    static constexpr Matrix4x4 Scale(const Vector3& v) {
        Matrix4x4 r;
        r.m[0] = v.x;
        r.m[5] = v.y;
        r.m[10] = v.z;
        r.m[15] = 1.0f;
        return r;
    }
    // View space looks down +z; near plane maps to z = -1, far plane to z = +1 (after the divide).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix (world -> camera space), the camera at eye looking along +z towards target.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    constexpr Vector4 operator*(const Vector4& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    // Full transform with the perspective divide (w = 1 in).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: the upper 3x3 only.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // General inverse; all zeros when the matrix is singular (or singular up to float rounding:
    // |det| below 1e-6 of the Hadamard bound).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
};

// Exact comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
