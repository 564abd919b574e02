#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic;

namespace ui {

/// What every control shares: an interactable flag (also switched off by a
/// CanvasGroup above it), the pressed state of a finger held on it, and the
/// look of each state as a tint on its target graphic.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Fields(FieldTable<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic; ///< tinted by state; empty takes the graphic on its own object
    Color normalColor = Color::white();
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Its own flag and every enabled CanvasGroup above it say yes.
    bool IsInteractable() const;
    /// A finger went down on it and has not been lifted or dragged away.
    bool isPressed() const { return pressed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyLook(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    /// Tints the target graphic for the current state at once.
    void ApplyLook();

private:
    bool pressed = false;
};

} // namespace ui
} // namespace engine
