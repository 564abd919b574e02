#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterSelectionButtonRelay.h"

/// Passes a finger's gesture on a dock button to the dock.
class CharacterSelectionButtonTouch : public CharacterSelectionButtonRelay {
public:
    static void Fields(engine::FieldTable<CharacterSelectionButtonTouch>& t);

    engine::Ref<CharacterSelectionDock> characterSelectionDock;

protected:
    CharacterSelectionDock* RelayDock() const override { return characterSelectionDock.get(); }
};
