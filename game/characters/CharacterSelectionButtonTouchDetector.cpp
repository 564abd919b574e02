/*
 * Extends the relay's field table with the dock reference that this variant returns from RelayDock
 * for each drag event.
 */
#include "game/characters/CharacterSelectionButtonTouchDetector.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/CharacterSelectionDock.h"

void CharacterSelectionButtonTouchDetector::Fields(engine::FieldTable<CharacterSelectionButtonTouchDetector>& t) {
    t.Inherit<CharacterSelectionButtonRelay>();
    t.Field("dock", &CharacterSelectionButtonTouchDetector::dock);
}
