#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation. Left-handed frame: a positive angle about an axis turns clockwise
// when looking along the axis (AngleAxis(90, up) * forward == right).
// Euler angles (degrees) are applied Z first, then X, then Y:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360). At the gimbal (x = 90 or 270) z is 0 and y carries the rest.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    // Zero forward gives identity; `up` parallel to forward falls back to FromToRotation(+z, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static constexpr Quaternion Inverse(const Quaternion& q) {
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (n <= 0.0f) return identity();
        float inv = 1.0f / n;
        return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
    }
    // Spherical interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Step from `from` towards `to` by at most maxDegreesDelta (never overshoots).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Angle in degrees (0..180) between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        float d = std::fabs(Dot(a, b));
        if (d > 1.0f - 1e-6f) return 0.0f;
        return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < Mathf::Epsilon) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    void Normalize() { *this = normalized(); }

    // angle in degrees [0, 360]; axis is unit length ((1, 0, 0) for no rotation).
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Composition: (a * b) rotates by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y,
                w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x,
                w * r.w - x * r.x - y * r.y - z * r.z};
    }
    // Rotate a vector.
    constexpr Vector3 operator*(const Vector3& v) const {
        // t = 2 * cross(q.xyz, v); v' = v + w * t + cross(q.xyz, t)
        float tx = 2.0f * (y * v.z - z * v.y);
        float ty = 2.0f * (z * v.x - x * v.z);
        float tz = 2.0f * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty),
                v.y + w * ty + (z * tx - x * tz),
                v.z + w * tz + (x * ty - y * tx)};
    }
    constexpr Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }
};

// Approximate: the same rotation (q and -q are equal).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    float d = Quaternion::Dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
