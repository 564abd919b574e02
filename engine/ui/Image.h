#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// The built-in shapes a UI image can have instead of a picture.
enum class SpriteShape { Rect, RoundedRect, Circle, Cloud, Star, Heart, Arrow, Triangle, Pill };

enum class ImageType { Simple, Filled };
constexpr auto EnumTable(ImageType) {
    return std::array{std::pair{ImageType::Simple, "Simple"}, std::pair{ImageType::Filled, "Filled"}};
}
enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr auto EnumTable(FillMethod) {
    return std::array{std::pair{FillMethod::Horizontal, "Horizontal"}, std::pair{FillMethod::Vertical, "Vertical"},
                      std::pair{FillMethod::Radial360, "Radial360"}};
}

/// A coloured shape filling its rectangle. `sprite` names the shape ("Rect",
/// "RoundedRect", "Circle", "Cloud", "Star", "Heart", "Arrow", "Triangle",
/// "Pill"; empty is a plain rectangle). Filled images show `fillAmount` of
/// it: from the left (fillOrigin 0) or right (1), the bottom (0) or top (1),
/// or round from the bottom, right, top or left (0–3), clockwise by default.
class Image : public Graphic {
public:
    static void Fields(FieldTable<Image>& t);

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the shape square (as its own aspect) inside the rectangle.
    bool preserveAspect = false;

    /// The shape `sprite` names; an unknown name is a rectangle (and warned of once).
    SpriteShape shape() const;
    static bool ParseShape(const std::string& name, SpriteShape& out);
};

} // namespace engine::ui
