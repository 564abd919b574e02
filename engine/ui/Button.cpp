/*
 * Turns a pointer click or a direct Press into two rounds of calls, and drops the press entirely
 * while the button is not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

void Button::Fields(FieldTable<Button>& t) {
    t.Inherit<Selectable>();
    t.Field("onClick", &Button::onClickCalls);
    t.Method("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    InvokeAll(onClickCalls);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

} // namespace engine::ui
