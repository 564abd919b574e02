#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// An on/off switch: a click while interactable flips `isOn`; its
/// `graphic` (the check mark) is drawn only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Fields(FieldTable<Toggle>& t);

    bool isOn = true;
    Ref<Graphic> graphic;                         ///< shown while on
    Event<bool> onValueChanged;                   ///< the new value; code listeners
    std::vector<PersistentCall> onValueChangedCalls; ///< "onValueChanged" in scene files; read isOn

    /// Sets the value; a change tells the listeners unless `notify` is false.
    void SetIsOn(bool value, bool notify = true);

    void Start() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowGraphic();
};

} // namespace engine::ui
