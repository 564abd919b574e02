#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterSelectionButtonRelay.h"

/// Passes a finger's gesture on a dock button's touch area to the dock.
class CharacterSelectionButtonTouchDetector : public CharacterSelectionButtonRelay {
public:
    static void Fields(engine::FieldTable<CharacterSelectionButtonTouchDetector>& t);

    engine::Ref<CharacterSelectionDock> dock;

protected:
    CharacterSelectionDock* RelayDock() const override { return dock.get(); }
};
