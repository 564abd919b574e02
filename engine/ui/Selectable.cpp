/*
 * Keeps a graphic's tint in step with whether the control is usable and held down. Pointer events
 * apply the look at once, and LateUpdate repeats it each frame, which is how a change to the flag
 * or to a CanvasGroup above becomes visible. Disabling the component gives the graphic back a
 * white tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::Fields(FieldTable<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.State("isPressed", &Selectable::pressed);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    pressed = false;
    ApplyLook();
}

void Selectable::OnDisable() {
    pressed = false;
    if (targetGraphic) targetGraphic->tint = Color::white();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (!targetGraphic) return;
    if (!IsInteractable()) {
        // The press is forgotten, so a control made usable again under a held finger shows its
        // normal colour, not the pressed one.
        pressed = false;
        targetGraphic->tint = disabledColor;
    } else {
        targetGraphic->tint = pressed ? pressedColor : normalColor;
    }
}

} // namespace engine::ui
