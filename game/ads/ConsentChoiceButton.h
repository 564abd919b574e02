#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/input/EventHandlers.h"

/// One choice of the consent card: a tap answers the consent form on screen
/// with it, through the ads SDK's consent service.
class ConsentChoiceButton : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<ConsentChoiceButton>& t);

    std::int32_t choice = 0; ///< the form's choice, in its order

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
