/*
 * Flips a boolean on click and mirrors it onto a graphic's enabled flag, which Start applies once
 * for the loaded value.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::Fields(FieldTable<Toggle>& t) {
    t.Inherit<Selectable>();
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChangedCalls);
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::SetIsOn(bool value, bool notify) {
    if (value == isOn) return;
    // Stored first, so listeners and persistent calls that read isOn already see the new value.
    isOn = value;
    ShowGraphic();
    if (!notify) return;
    onValueChanged.Invoke(isOn);
    InvokeAll(onValueChangedCalls);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

} // namespace engine::ui
