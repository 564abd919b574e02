/*
 * Converts between a pointer position, a value and the anchors of the fill and handle. A press or
 * drag is measured along the track as a fraction, which becomes a value through SetNormalizedValue
 * and SetValue; UpdateVisuals then turns the stored value back into a fraction for the anchors.
 * Pointer input is ignored while the control is not interactable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::Fields(FieldTable<Slider>& t) {
    t.Inherit<Selectable>();
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
}

void Slider::Start() {
    SetValue(value, false);
    // SetValue returns early when the loaded value is already valid, so the fill and handle need
    // this call to match it at the start.
    UpdateVisuals();
}

void Slider::SetValue(float newValue, bool notify) {
    // Sorted, because minValue may be the larger one, which makes the value fall along the track.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(newValue, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    // The value is stored and shown before listeners run, so they see the slider in its new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Works for a falling range as well: from 10 to 0, the value 3 gives -7 / -10 = 0.7.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n, bool notify) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f), notify);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) FollowPointer(eventData.position);
}

void Slider::OnBeginDrag(PointerEventData& eventData) {
    if (IsInteractable()) FollowPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) FollowPointer(eventData.position);
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::AxisIndex() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

RectTransform* Slider::Track() const {
    if (handleRect && handleRect->parent()) return dynamic_cast<RectTransform*>(handleRect->parent());
    if (fillRect && fillRect->parent()) return dynamic_cast<RectTransform*>(fillRect->parent());
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::FollowPointer(const Vector2& screen) {
    RectTransform* track = Track();
    if (!track) return;
    // Screen-space UI: world xy is the screen pixel; the track is upright.
    std::array<Vector3, 4> c;
    track->GetWorldCorners(c);
    const int axis = AxisIndex();
    // Corner 0 is the bottom left and corner 2 the top right. On a track from 100 to 300, a
    // pointer at 150 gives 0.25, or 0.75 when reversed.
    const float from = axis == 0 ? c[0].x : c[0].y, to = axis == 0 ? c[2].x : c[2].y;
    if (to == from) return;
    float n = ((axis == 0 ? screen.x : screen.y) - from) / (to - from);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = AxisIndex();
    const bool reversed = Reversed();
    if (fillRect) {
        // Only the anchors along the slider's axis change. At n = 0.25 the fill spans 0 to 0.25,
        // or 0.75 to 1 when reversed.
        Vector2 lo = fillRect->anchorMin, hi = fillRect->anchorMax;
        (axis == 0 ? lo.x : lo.y) = reversed ? 1.0f - n : 0.0f;
        (axis == 0 ? hi.x : hi.y) = reversed ? 1.0f : n;
        fillRect->anchorMin = lo;
        fillRect->anchorMax = hi;
        // The anchors were written directly, so nothing moves until the layout is applied.
        fillRect->ApplyLayout();
    }
    if (handleRect) {
        const float at = reversed ? 1.0f - n : n;
        Vector2 lo = handleRect->anchorMin, hi = handleRect->anchorMax;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handleRect->anchorMin = lo;
        handleRect->anchorMax = hi;
        handleRect->ApplyLayout();
    }
}

} // namespace engine::ui
