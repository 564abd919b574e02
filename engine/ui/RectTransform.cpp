/*
 * Computes rectangles from anchors, pivot and size, and writes the resulting local positions into
 * the transforms. Layout runs from parent to child: Absorb takes in moves made from outside, Place
 * writes the position and remembers it, and LayoutChildren passes the new area down. The order
 * matters, since Absorb compares the current position with the one Place recorded last. The
 * setters follow the same path, so a single change updates the whole subtree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Zero stands for no parent, so becoming a root object counts as a reparent too.
std::int64_t IdOf(const Transform* t) { return t ? t->GetInstanceID() : 0; }
} // namespace

GameObject* RectTransform::CreateObject(std::string name, Transform* parent) {
    GameObject* go =
        World::Current().NewGameObject(std::move(name), parent, new RectTransform(), &ComponentTypeOf<RectTransform>());
    static_cast<RectTransform*>(go->transform())->ApplyLayout();
    return go;
}

Rect RectTransform::ScreenRect() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return ScreenRect();
}

// This climbs through the RectTransform parents on each call, which is why the layout functions
// take the parent area as an argument.
Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& parentArea) const {
    Vector2 size = Vector2::Scale(parentArea.size(), anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parentArea) const {
    return parentArea.min() + Vector2::Scale(parentArea.size(), anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot));
}

// Turns a move made through the plain transform into anchoredPosition, so the next Place keeps it.
// If Place left x at 50 and it is now 65, 15 is added. Before the first Place there is nothing to
// compare with, and the fields alone decide.
void RectTransform::Absorb(const Rect& parentArea) {
    if (!placed) return;
    Vector3 lp = localPosition();
    Vector2 now{lp.x, lp.y};
    // After a reparent the old placement means nothing; where it is now counts.
    if (IdOf(parent()) != placedUnder) anchoredPosition = now - AnchorReference(parentArea);
    else anchoredPosition += now - placedAt;
}

void RectTransform::Place(const Rect& parentArea) {
    Vector2 xy = AnchorReference(parentArea) + anchoredPosition;
    // Layout works in x and y only; z is kept as it was.
    SetLocalPosition({xy.x, xy.y, localPosition().z});
    placedAt = xy;
    placedUnder = IdOf(parent());
    placed = true;
}

void RectTransform::Relayout(const Rect& parentArea) {
    Place(parentArea);
    LayoutChildren(*this, RectIn(parentArea));
}

void RectTransform::LayoutChildren(Transform& t, const Rect& area) {
    for (Transform* child : t.children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->Absorb(area);
            // Absorb has to come first, because Relayout overwrites the local position and an
            // outside move would be lost.
            rt->Relayout(area);
        } else {
            // A plain transform has no rectangle, so its children measure against the screen, the
            // same area parentRect gives them.
            LayoutChildren(*child, ScreenRect());
        }
    }
}

void RectTransform::ApplyLayout() {
    Rect area = parentRect();
    Absorb(area);
    Relayout(area);
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // An explicit position replaces any pending outside move; the size is
    // unchanged, so the children stay where they are.
    anchoredPosition = value;
    Place(parentRect());
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    Rect area = parentRect();
    // The move is absorbed while the old fields still hold, because after a reparent
    // AnchorReference depends on the anchors and pivot. The other setters keep the same order.
    Absorb(area);
    sizeDelta = value;
    Relayout(area);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    Rect area = parentRect();
    Absorb(area);
    anchorMin = value;
    Relayout(area);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    Rect area = parentRect();
    Absorb(area);
    anchorMax = value;
    Relayout(area);
}

void RectTransform::SetPivot(const Vector2& value) {
    Rect area = parentRect();
    Absorb(area);
    pivot = value;
    Relayout(area);
}

// Solves RectIn for sizeDelta on one axis. For a size of 300 in a parent 400 wide with anchors
// half the width apart, the delta is 300 - 200 = 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = sizeDelta;
    delta[i] = size - parentRect().size()[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(delta);
}

// Corners run from the lower left to upper left, upper right and lower right, so 0 and 2 form a
// diagonal, which ScreenCenter relies on.
void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

Vector2 RectTransform::ScreenCenter(const RectTransform& rt) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    // The middle of a diagonal holds under rotation too.
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

} // namespace engine
