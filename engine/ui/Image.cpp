/*
 * Registers the image's fields and turns its sprite name into one of the built-in shapes. The name
 * stays a plain string and is looked up whenever shape is called, so a change to sprite takes
 * effect at the next call. A name that is not in the table falls back to a rectangle with a
 * warning.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace engine::ui {

void Image::Fields(FieldTable<Image>& t) {
    t.Inherit<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
}

// Matches the whole name with exact case. On failure out is left untouched, and shape relies on
// that to keep its Rect default.
bool Image::ParseShape(const std::string& name, SpriteShape& out) {
    static const std::pair<const char*, SpriteShape> names[] = {
        {"", SpriteShape::Rect},         {"Rect", SpriteShape::Rect},       {"RoundedRect", SpriteShape::RoundedRect},
        {"Circle", SpriteShape::Circle}, {"Cloud", SpriteShape::Cloud},     {"Star", SpriteShape::Star},
        {"Heart", SpriteShape::Heart},   {"Arrow", SpriteShape::Arrow},     {"Triangle", SpriteShape::Triangle},
        {"Pill", SpriteShape::Pill}};
    for (const auto& [n, s] : names)
        if (name == n) return out = s, true;
    return false;
}

SpriteShape Image::shape() const {
    SpriteShape s = SpriteShape::Rect;
    if (!ParseShape(sprite, s)) {
        // All images share this one string, which holds only the last name warned of; it keeps
        // repeated calls with the same unknown name from filling the log.
        static std::string warned;
        if (warned != sprite) {
            warned = sprite;
            Debug::LogWarning("Image on '" + gameObject()->name() + "': no built-in sprite \"" + sprite +
                              "\", drawn as a rectangle");
        }
    }
    return s;
}

} // namespace engine::ui
