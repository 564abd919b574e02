/*
 * Holds a four-channel float colour as a plain value, with blending, named constants and
 * arithmetic around it. The operators work channel by channel and treat alpha like the rest, so
 * scaling a colour scales its opacity too. Intermediate results may leave [0, 1]; the hex
 * formatters bring them back into range on output.
 */
#pragma once

#include <cassert>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

// Linear RGBA, components nominally in [0, 1] (not clamped by the operators).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The common engine's "nice" yellow, not (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // Alpha is 0 here, unlike a default-constructed Color, which is opaque black.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        // t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 2 a channel reaches 1.0.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Parses "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA" (hex digits, either case).
    // Returns false and leaves `out` untouched on anything else.
    static bool FromHtml(std::string_view text, Color& out);
    // "RRGGBBAA", uppercase, each component clamped to [0, 1] and rounded to 0..255.
    std::string ToHtmlRGBA() const;
    // "RRGGBB".
    std::string ToHtmlRGB() const;

    // Returns a reference, so c[3] = 0.5f changes alpha in place. The const overload returns a
    // copy.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }

    // Each channel reads just its own counterpart, so c += c and the other colour-by-colour forms
    // work when both sides are the same object.
    constexpr Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(const Color& o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
    constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
    // s is a copy, so c /= c.r divides all four channels by the old red even though r changes
    // first. s must not be zero.
    constexpr Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Alpha is multiplied as well: two colours with alpha 0.5 give 0.25.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Approximate, like Vector4: squared distance below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    // One 8-bit step is about 0.0039, or 1.5e-5 squared, so neighbouring byte values still compare
    // unequal. The relation is not transitive, which rules it out for keys or sorting.
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

}  // namespace engine
