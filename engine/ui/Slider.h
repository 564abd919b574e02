#pragma once
#include <array>
#include <utility>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

namespace ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto EnumTable(SliderDirection) {
    return std::array{std::pair{SliderDirection::LeftToRight, "LeftToRight"},
                      std::pair{SliderDirection::RightToLeft, "RightToLeft"},
                      std::pair{SliderDirection::BottomToTop, "BottomToTop"},
                      std::pair{SliderDirection::TopToBottom, "TopToBottom"}};
}

/// A value between minValue and maxValue set by pressing or dragging along
/// it. The fill stretches from the start to the value, the handle sits at
/// the value; both are anchored inside their parents, and the handle's
/// parent (else the fill's, else the slider itself) is the track a finger
/// position is measured against.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    static void Fields(FieldTable<Slider>& t);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;

    Event<float> onValueChanged; ///< the new value

    /// Clamped (and rounded with wholeNumbers); a change moves the fill and
    /// handle and tells the listeners unless `notify` is false.
    void SetValue(float newValue, bool notify = true);
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n, bool notify = true);

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void FollowPointer(const Vector2& screen);
    void UpdateVisuals();
    RectTransform* Track() const;
    bool Reversed() const;
    int AxisIndex() const;
};

} // namespace ui
} // namespace engine
