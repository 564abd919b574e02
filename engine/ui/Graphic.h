#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of everything a canvas draws (images, texts): a colour and whether
/// the pointer can hit it. Its rectangle is its object's RectTransform.
class Graphic : public Component {
public:
    static void Fields(FieldTable<Graphic>& t);

    Color color = Color::white();
    bool raycastTarget = true; ///< false: touches pass through it
    /// Multiplies `color` when drawn: the state look a control gives its
    /// graphic (pressed, disabled), kept apart so the designer's colour stays.
    Color tint = Color::white();

    void OnEnable() override;
    void OnDisable() override;

    RectTransform* rectTransform() const;
    /// The nearest canvas above it, or null.
    Canvas* canvas() const;
    /// Whether the screen point falls on it (its rectangle, on screen).
    bool ContainsScreenPoint(const Vector2& screen) const;
};

} // namespace engine
