/*
 * Supplies 3D float vector arithmetic for the left-handed frame, in the same value style as
 * Vector2: static functions return results, and Normalize and the compound operators write to the
 * object. Cross fixes the handedness that SignedAngle depends on, and Project is the base on which
 * ProjectOnPlane is built. Conversion to and from Vector2 is implicit, so a 3D value can enter a
 * 2D function without a cast and lose its depth there.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Left-handed: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit both ways with Vector2, as in the common engine (z = 0 / z dropped).
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)
    // Lets Vector2::Distance accept two Vector3 values, in which case the difference in z is
    // ignored; Vector3::Distance takes it into account.
    constexpr operator Vector2() const { return {x, y}; }              // NOLINT(google-explicit-constructor)

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; zero for (near-)zero vectors.
    Vector3 normalized() const {
        float m = magnitude();
        // The threshold keeps tiny lengths from being divided into noise, and a zero vector from
        // becoming NaN.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Same formula as everywhere; in a left-handed frame Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping the arguments negates the result. Parallel inputs give zero, so a caller that
        // needs a direction has to handle that case.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Unsigned angle in degrees, 0..180; 0 if either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Keeps acos inside its domain when rounding makes the ratio slightly larger than 1 or
        // smaller than -1.
        float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(d) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive when the turn from -> to is clockwise looking down the axis
    // (left-hand rule: SignedAngle(forward, right, up) == +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Only the sign of the dot product matters, so axis need not be unit length.
        // Cross(forward, right) is (0, 1, 0), whose dot with up is 1, giving +90. The size is the
        // full angle between the vectors, not the angle after flattening them onto the plane of
        // the axis.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Values of t outside [0, 1] extrapolate beyond the end points: from x = 0 to x = 10, t = 1.5
    // gives 15.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        float sq = dx * dx + dy * dy + dz * dz;
        // Returns target itself when it is within reach, so repeated steps end exactly on it
        // instead of circling it with rounding errors. Coincident points also leave here, before
        // the division by dist. A negative delta skips the reach test and backs away.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        float dist = std::sqrt(sq);
        // Fraction of the remaining path to cover: from the origin to (0, 3, 4) with a delta of 1,
        // dist is 5 and f is 0.2, giving (0, 0.6, 0.8).
        float f = maxDistanceDelta / dist;
        return {current.x + dx * f, current.y + dy * f, current.z + dz * f};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares avoids a root for vectors already short enough. For (0, 6, 8) and
        // maxLength 5, 100 > 25, so f is 0.5 and the result is (0, 3, 4).
        if (sq > maxLength * maxLength) {
            float f = maxLength / std::sqrt(sq);
            return {v.x * f, v.y * f, v.z * f};
        }
        return v;
    }
    // Component of v along onNormal (which need not be unit); zero for a zero normal.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < Mathf::Epsilon) return zero();
        // Dividing by the squared length makes up for both uses of onNormal, so no root is needed.
        // For v = (3, 4, 0) and onNormal = (2, 0, 0), f is 6 / 4 = 1.5 and the result is (3, 0,
        // 0).
        float f = Dot(v, onNormal) / sq;
        return {onNormal.x * f, onNormal.y * f, onNormal.z * f};
    }
    // What is left of v once its part along the normal is removed: (3, 4, 0) with normal (2, 0, 0)
    // gives (0, 4, 0). With a zero normal Project yields zero, so v comes back unchanged.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Mirror inDirection in the plane of the (unit) normal.
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& normal) {
        // The normal enters twice, here and in the sum, so its length is squared into the result:
        // (1, -1, 0) reflects to (1, 1, 0) with normal (0, 1, 0), but to (1, 7, 0) with (0, 2, 0).
        float f = -2.0f * Dot(normal, inDirection);
        return {f * normal.x + inDirection.x, f * normal.y + inDirection.y, f * normal.z + inDirection.z};
    }

    // Returns a reference into this vector, valid only as long as the vector lives. The range is
    // checked by assert alone; with NDEBUG defined, an index other than 0 or 1 reaches z.
    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

// Adding a Vector3 and a Vector2 directly is ambiguous, because this operator and the Vector2 one
// each need one implicit conversion. Convert one side explicitly.
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace engine
