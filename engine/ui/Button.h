#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// A tap target: a click (released on it without a drag) while it is
/// interactable runs the listeners added in code, then the calls the scene bound.
class Button : public Selectable, public IPointerClickHandler {
public:
    static void Fields(FieldTable<Button>& t);

    Event<> onClick;                        ///< listeners added in code
    std::vector<PersistentCall> onClickCalls; ///< "onClick" in scene files

    /// What a click does, also for code that presses it.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine::ui
