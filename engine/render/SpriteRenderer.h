#pragma once
#include <array>
#include <utility>

#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteShape { Rectangle, Circle, RoundedRectangle };

constexpr auto EnumTable(SpriteShape) {
    return std::array{std::pair{SpriteShape::Rectangle, "Rectangle"}, std::pair{SpriteShape::Circle, "Circle"},
                      std::pair{SpriteShape::RoundedRectangle, "RoundedRectangle"}};
}

/// A flat, unlit shape of `size` world units in the transform's xy plane,
/// seen from its −z side (or turned to face the camera). Drawn after the
/// opaque world, by sortingOrder, then back to front; the colour multiplies
/// the material's.
class SpriteRenderer : public Renderer {
public:
    static void Fields(FieldTable<SpriteRenderer>& t);

    SpriteShape shape = SpriteShape::Rectangle;
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};
    float cornerRadius = 0.15f; ///< world units, RoundedRectangle only
    bool faceCamera = false;

    bool Collect(const CameraView& view, DrawItem& out) const override;
};

} // namespace engine
