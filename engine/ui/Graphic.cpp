/*
 * Registers the graphic with the event system while it is enabled and tells whether a screen point
 * hits it. The hit test takes the world corners of the RectTransform and compares them with the
 * point directly, without any camera. It checks geometry only and does not look at raycastTarget.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>

#include "engine/core/FieldCodec.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldTable<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnEnable() { EventSystem::Current().AddGraphic(this); }
void Graphic::OnDisable() { EventSystem::Current().RemoveGraphic(this); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// The canvas is looked up on each call, so the answer follows a reparent.
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::ContainsScreenPoint(const Vector2& screen) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Screen-space canvases put world xy on screen pixels.
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // The test uses the upright box around the four corners, edges included. A 100x100 square
    // turned by 45 degrees is thus hit across a box about 141 wide.
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return screen.x >= minX && screen.x <= maxX && screen.y >= minY && screen.y <= maxY;
}

} // namespace engine
