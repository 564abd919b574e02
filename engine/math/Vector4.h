/*
 * Supplies four-component float arithmetic in which w is treated exactly like x, y and z: it
 * counts in lengths, dot products, interpolation and equality. Nothing here divides by w or gives
 * it a geometric meaning, so a caller using homogeneous coordinates has to do that step itself.
 * Static functions return new values, and Normalize and the compound operators change the object.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at 0. Use the four-argument form or the one taking a Vector3 and w when another
    // value is wanted.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Divides by the four-component length, so (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6,
    // 0.8). Lengths of 1e-5 or less give zero, which avoids dividing by zero.
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        Vector4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
        return d.magnitude();
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolates w along with the rest and does not limit t: w going from 0 to 2 reaches 3 at t
    // = 1.5.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }

    // Picks the member by comparison instead of pointer arithmetic, so it does not depend on how
    // the members are laid out. The index is checked by assert only.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    // There is no guard for zero: dividing by 0 yields infinities, or NaN for components that are
    // themselves 0.
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
