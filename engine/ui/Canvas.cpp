/*
 * Keeps the canvas registered with the UI renderer while it is enabled and drives the layout of
 * the rects below it. Refresh does the work: it picks a scale, writes the root's own rect fields,
 * then hands over to RectTransform to place the tree. A nested canvas returns early and is placed
 * by the root's pass.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Unusable sizes are caught first because the logarithms need positive, finite ratios. A 960x1080
// screen against 1920x1080 at match 0.5 gives ratios 0.5 and 1, so the result is their geometric
// mean, about 0.71.
float Canvas::ScaleFactorFor(const Vector2& screen, const Vector2& reference, float match) {
    auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!usable(screen.x) || !usable(screen.y) || !usable(reference.x) || !usable(reference.y)) return 1.0f;
    float logWidth = std::log(screen.x / reference.x);
    float logHeight = std::log(screen.y / reference.y);
    return std::exp(Mathf::Lerp(logWidth, logHeight, match));
}

void Canvas::OnEnable() {
    UiRenderer::Current().Add(this);
    Refresh();
}

void Canvas::OnDisable() { UiRenderer::Current().Remove(this); }

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!reportedMissingRect)
            Debug::LogError("Canvas on '" + gameObject()->name() + "' needs a RectTransform; create it with RectTransform::CreateObject");
        reportedMissingRect = true;
        return;
    }
    if (!isRootCanvas()) return; // the root canvas lays this tree out
    if (renderMode == RenderMode::WorldSpace) {
        appliedScale = 1.0f;
        // Only the children are placed here, so the canvas's own position, size and scale stay as
        // set.
        RectTransform::LayoutChildren(*rt, rt->rect());
        return;
    }
    const Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    const float s = ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight);
    // The fields are written directly so that one Relayout at the end covers them all; the setters
    // would lay out the tree once each.
    rt->anchorMin = Vector2::zero();
    rt->anchorMax = Vector2::zero();
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = screen / s;
    // Both anchors sit on the parent area's lower left corner, so half the screen size puts the
    // centred pivot mid-screen.
    rt->anchoredPosition = screen * 0.5f;
    rt->SetLocalScale({s, s, s});
    appliedScale = s;
    rt->Relayout(rt->parentRect());
}

} // namespace engine
