#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDragAndDropEvents.h"

class CharacterSelectionDock;

/// The drop receiver over the open dock: a character dropped on it loses what
/// it wears and is parked in its button again.
class CharacterSelectionDetector : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<CharacterSelectionDetector>& t);

    engine::Ref<CharacterSelectionDock> dock;
    std::int32_t positionDelta = 1; ///< the side the character is inserted on, passed to AddCharacterToDock

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    /// Refused unless a character is dropped while the dock is open.
    bool OnDragEndedOverThis(Interactable* interactable) override;
};
