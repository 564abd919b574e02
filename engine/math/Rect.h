/*
 * Stores a rectangle as a minimum corner plus a size and derives edges, center and corners from
 * those four numbers on demand. Since no maximum is kept, changing x or y moves the whole
 * rectangle, and changing width or height moves only the far edges. The containment and overlap
 * tests read the derived edges and expect width and height not to be negative.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position_, const Vector2& size_)
        : x(position_.x), y(position_.y), width(size_.x), height(size_.y) {}

    static constexpr Rect zero() { return {}; }
    // Does not sort its arguments: (2, 3, 10, 8) gives position (2, 3) and size (8, 5), but
    // swapped bounds give a negative size.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Half-open: xMin <= p.x < xMax and yMin <= p.y < yMax.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors intersect (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

// Exact float comparison, unlike the tolerant == of Vector2.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
