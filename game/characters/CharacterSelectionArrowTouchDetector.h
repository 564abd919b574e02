#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

class CharacterSelectionDock;

/// A scroll arrow of the dock: a tap steps the row by `delta` slots.
class CharacterSelectionArrowTouchDetector : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<CharacterSelectionArrowTouchDetector>& t);

    engine::Ref<CharacterSelectionDock> characterSelectionDock;
    float delta = 0; ///< slots to step, negative to the left

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
