/*
 * Moves a content rectangle under a viewport by drag, by glide or by a normalised position, all of
 * which go through MoveContentTo. That one place applies the allowed axes, the clamping and the
 * change event. Overlap is measured on world-space boxes, while the content is moved in its
 * parent's units, so world distances are scaled by UnitsPerPixel before they are applied. OnDrag
 * builds up the speed that Update spends once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Below this many canvas units a second a glide ends.
constexpr float RestSpeed = 1.0f;

} // namespace

void ScrollRect::Fields(FieldTable<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.State("velocity", &ScrollRect::speed);
    t.State("isDragging", &ScrollRect::dragging);
}

Rect ScrollRect::ViewRectOnScreen() const {
    const RectTransform* view = View();
    if (!view) return {};
    const Bounds b = WorldBounds(*view);
    return {b.min[0], b.min[1], b.max[0] - b.min[0], b.max[1] - b.min[1]};
}

// Climbs from the parent to the root, and a single enabled scroll view whose rectangle misses the
// point is enough to hide it. A null object or one with no scroll view above it counts as shown.
bool ScrollRect::ShowsPoint(const GameObject* object, const Vector2& screen) {
    // The object's own scroll view does not clip it: only its content.
    for (const Transform* t = object ? object->transform()->parent() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* scroll = dynamic_cast<const ScrollRect*>(c.get()); scroll && scroll->isActiveAndEnabled())
                if (!scroll->ViewRectOnScreen().Contains(screen)) return false;
    return true;
}

// Null when no viewport is set and the object's own transform is no RectTransform; the callers
// check for that.
RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : dynamic_cast<RectTransform*>(transform());
}

// Takes the extremes of all four corners, so a rotated or mirrored rectangle still gives an
// upright box with min not above max.
ScrollRect::Bounds ScrollRect::WorldBounds(const RectTransform& rt) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    Bounds b{};
    b.min[0] = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    b.max[0] = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    b.min[1] = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    b.max[1] = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return b;
}

float ScrollRect::UnitsPerPixel() const {
    // The content moves in its parent's units; screen-space UI puts world on pixels.
    const Transform* parent = content ? content->parent() : nullptr;
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    // A parent scaled by 2 gives 0.5, so 10 pixels of pointer travel move the content 5 units. A
    // zero scale falls back to 1 to avoid dividing by it.
    return scale != 0.0f ? 1.0f / scale : 1.0f;
}

Vector2 ScrollRect::ClampOffset() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    const Bounds c = WorldBounds(*content), v = WorldBounds(*view);
    float offset[2] = {0.0f, 0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = c.max[axis] - c.min[axis], viewSize = v.max[axis] - v.min[axis];
        if (contentSize <= viewSize)
            // Too small to scroll: held at the start, the left edge or the top.
            offset[axis] = axis == 0 ? v.min[0] - c.min[0] : v.max[1] - c.max[1];
        else if (c.min[axis] > v.min[axis])
            offset[axis] = v.min[axis] - c.min[axis];
        else if (c.max[axis] < v.max[axis])
            offset[axis] = v.max[axis] - c.max[axis];
    }
    return {offset[0], offset[1]};
}

// The content is moved first and corrected afterwards, because ClampOffset measures where its
// corners really are. A locked axis keeps its old coordinate and is left out of the correction
// too. The event fires only if the final position differs from the old one, so pushing against an
// edge stays silent.
Vector2 ScrollRect::MoveContentTo(Vector2 anchored) {
    if (!content) return {};
    const Vector2 before = content->anchoredPosition;
    if (!horizontal) anchored.x = before.x;
    if (!vertical) anchored.y = before.y;
    content->SetAnchoredPosition(anchored);
    if (movementType == MovementType::Clamped) {
        Vector2 offset = ClampOffset() * UnitsPerPixel();
        if (!horizontal) offset.x = 0.0f;
        if (!vertical) offset.y = 0.0f;
        if (offset.x != 0.0f || offset.y != 0.0f) content->SetAnchoredPosition(content->anchoredPosition + offset);
    }
    if (content->anchoredPosition != before) onValueChanged.Invoke(normalizedPosition());
    return content->anchoredPosition;
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    const Bounds c = WorldBounds(*content), v = WorldBounds(*view);
    float n[2] = {0.0f, 0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (c.max[axis] - c.min[axis]) - (v.max[axis] - v.min[axis]);
        // With the view at 0 to 100 and the content at -50 to 250, room is 200 and the result is
        // 50 / 200 = 0.25.
        if (room > 0.0f) n[axis] = std::clamp((v.min[axis] - c.min[axis]) / room, 0.0f, 1.0f);
    }
    return {n[0], n[1]};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* view = View();
    if (!content || !view) return;
    const Bounds c = WorldBounds(*content), v = WorldBounds(*view);
    const Vector2 now = normalizedPosition();
    float shift[2] = {0.0f, 0.0f};
    const float target[2] = {std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)};
    const float current[2] = {now.x, now.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (c.max[axis] - c.min[axis]) - (v.max[axis] - v.min[axis]);
        // The sign is negative because showing more of the right or top means moving the content
        // left or down: going from 0.25 to 0.75 with a room of 200 shifts it by -100.
        if (room > 0.0f) shift[axis] = -(target[axis] - current[axis]) * room;
    }
    // A glide still running would carry the content away from the position just set.
    speed = {};
    MoveContentTo(content->anchoredPosition + Vector2(shift[0], shift[1]) * UnitsPerPixel());
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!content) return;
    dragging = true;
    speed = {};
    // From the press, so the content stays under the finger past the drag threshold.
    pointerStart = eventData.pressPosition;
    contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || !content) return;
    const Vector2 before = content->anchoredPosition;
    // Measured from the start of the drag rather than from the last event, so after overshooting
    // an edge the content rejoins the finger at the same spot. The speed below comes from the
    // distance really moved, so a clamped pull adds none.
    const Vector2 after = MoveContentTo(contentStart + (eventData.position - pointerStart) * UnitsPerPixel());
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        // Smoothed, so one uneven frame does not decide the glide.
        const Vector2 now = (after - before) / dt;
        speed = speed * 0.2f + now * 0.8f;
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
    if (!inertia) speed = {};
}

void ScrollRect::Update() {
    if (dragging || !content || (speed.x == 0.0f && speed.y == 0.0f)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const Vector2 wanted = content->anchoredPosition + speed * dt;
    const Vector2 got = MoveContentTo(wanted);
    // An edge stops the glide along that axis.
    if (std::fabs(got.x - wanted.x) > 1e-3f) speed.x = 0.0f;
    if (std::fabs(got.y - wanted.y) > 1e-3f) speed.y = 0.0f;
    // Raising the rate to the power of dt makes the slowdown independent of the frame rate: at
    // 0.135, two steps of half a second keep about 0.367 each, together 0.135.
    speed = speed * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (speed.magnitude() < RestSpeed) speed = {};
}

} // namespace engine::ui
