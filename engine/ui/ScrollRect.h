#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

namespace ui {

enum class MovementType { Unrestricted, Clamped };
constexpr auto EnumTable(MovementType) {
    return std::array{std::pair{MovementType::Unrestricted, "Unrestricted"}, std::pair{MovementType::Clamped, "Clamped"}};
}

/// Drags its `content` about inside its `viewport` along the allowed axes.
/// Clamped, the content never leaves an edge of the viewport uncovered (a
/// content smaller than the viewport stays at its left and top edges). With
/// `inertia` a released drag glides on, slowing by `decelerationRate` per
/// second, and stops at an edge. Taps on buttons inside still reach them;
/// a drag cancels their press.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static void Fields(FieldTable<ScrollRect>& t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< empty: its own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f; ///< velocity kept after one second

    Event<Vector2> onValueChanged; ///< the normalised position after a move

    /// 0 at the left (bottom), 1 at the right (top); 0 when the content
    /// does not overflow along that axis.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    Vector2 velocity() const { return speed; }
    /// The viewport's rectangle on the screen: what is drawn of the content.
    Rect ViewRectOnScreen() const;
    /// False when a scroll view above `object` hides `screen` (a point of the
    /// content scrolled out of its viewport), so a tap there reaches nothing.
    static bool ShowsPoint(const GameObject* object, const Vector2& screen);
    bool isDragging() const { return dragging; }

    void Update() override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Bounds {
        float min[2], max[2];
    };
    RectTransform* View() const;
    static Bounds WorldBounds(const RectTransform& rt);
    /// Places the content at `anchored`, clamped as set; returns where it went.
    Vector2 MoveContentTo(Vector2 anchored);
    /// The world offset that brings the content back inside, per axis.
    Vector2 ClampOffset() const;
    float UnitsPerPixel() const;

    bool dragging = false;
    Vector2 pointerStart, contentStart, speed;
};

} // namespace ui
} // namespace engine
