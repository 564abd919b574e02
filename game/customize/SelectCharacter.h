#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/input/EventHandlers.h"

/// A slot of the select view: a tap on the stand in front opens the slot for
/// dressing; a tap on one at the side brings it to the front.
class SelectCharacter : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<SelectCharacter>& t);

    std::int32_t index = 0; ///< the slot it opens

    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// What a tap does: the custom view, the slot on the model, the event.
    void Tap();
};
