/*
 * Supplies 2D float vector arithmetic as a plain value type: the static functions return new
 * vectors, while Normalize and the compound operators change the object in place. Lengths, angles
 * and clamped moves compare squared lengths where they can and take a root only when a real
 * distance is needed. Angles go in and out in degrees. Equality is tolerant, so it suits comparing
 * positions but not hashing or ordering them.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; zero for (near-)zero vectors.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    // A vector of length 1e-5 or less becomes zero rather than unit length, so callers can't rely
    // on length 1 afterwards.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // Unsigned angle in degrees, 0..180; 0 if either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // One root of the product gives the same value as multiplying two separate lengths.
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos would
        // return NaN.
        float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(d) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The 2D cross product is positive for a counter-clockwise turn: from (1, 0) to (0, 1)
        // gives 1 * 1 - 0 * 0 = 1, hence +90.
        float s = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * s;
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y;
        float sq = dx * dx + dy * dy;
        // The sq == 0 test prevents a division by zero below. The sign test is needed because
        // squaring would hide a negative delta, which moves away from the target. From (0, 0) to
        // (3, 4), a delta of 6 lands on the target (25 <= 36), while 2 gives (1.2, 1.6).
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        float dist = std::sqrt(sq);
        return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Shortens without turning: (3, 4) with maxLength 2.5 becomes (1.5, 2). A vector already
    // within the limit is returned unchanged.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) {
            float m = std::sqrt(sq);
            return {v.x / m * maxLength, v.y / m * maxLength};
        }
        return v;
    }
    // Quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Expects a unit normal. For (1, -1) and normal (0, 1) the dot product is -1, so f is 2 and
    // the result is (1, 1).
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& normal) {
        float f = -2.0f * Dot(normal, inDirection);
        return {f * normal.x + inDirection.x, f * normal.y + inDirection.y};
    }

    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Tolerant equality is not transitive: x values 0, 8e-6 and 1.6e-5 match their neighbours, yet the
// first and last differ.
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
