#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

/// A transform laid out as a rectangle inside its parent's rectangle (or the
/// screen's, when the parent is no RectTransform).
///
/// The fields are the truth and localPosition.xy is derived from them each
/// time layout runs: the setters, ApplyLayout, and the root Canvas (on enable
/// and every LateUpdate). The fields can't be the only truth, though: tweens
/// and the loader's "position" move the Transform directly. So each layout
/// first folds any move made since the last one into anchoredPosition, and
/// nothing is lost. The first layout of a new object lets the fields win
/// over its localPosition, and keeps only the z.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Pivot relative to the anchor reference point, as of the last layout.
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    static void Fields(FieldTable<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
        t.Field("pivot", &RectTransform::pivot);
    }

    /// A new object carrying a RectTransform, already laid out in `parent`.
    static GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// The rectangle in local space, relative to the pivot.
    Rect rect() const;
    /// The parent RectTransform's rect, or (0, 0, Screen::width, Screen::height).
    Rect parentRect() const;

    void SetAnchoredPosition(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetPivot(const Vector2& value);
    /// Sets sizeDelta so that the size along `axis` becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Places this object and every RectTransform below it from their fields.
    /// Call after writing the fields directly.
    void ApplyLayout();

    /// Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    /// The centre of the rect in screen pixels, for screen-space canvases
    /// (where world xy is the screen pixel, origin bottom-left, y up).
    static Vector2 ScreenCenter(const RectTransform& rt);

    static Rect ScreenRect();

private:
    friend class Canvas;

    Rect RectIn(const Rect& parentArea) const;
    Vector2 AnchorReference(const Rect& parentArea) const;
    /// Folds a move made by other code since the last Place into anchoredPosition.
    void Absorb(const Rect& parentArea);
    void Place(const Rect& parentArea);
    void Relayout(const Rect& parentArea);
    static void LayoutChildren(Transform& t, const Rect& area);

    bool placed = false;
    Vector2 placedAt;
    std::int64_t placedUnder = 0; // instance id of the parent at the last Place; 0 for none
};

} // namespace engine
