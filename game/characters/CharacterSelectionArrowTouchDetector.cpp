/*
 * Turns a tap into a dock scroll by handing the dock this arrow's `delta`, so arrows for both
 * directions can share the class; without a dock the tap does nothing.
 */
#include "game/characters/CharacterSelectionArrowTouchDetector.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/CharacterSelectionDock.h"

void CharacterSelectionArrowTouchDetector::Fields(engine::FieldTable<CharacterSelectionArrowTouchDetector>& t) {
    t.Field("characterSelectionDock", &CharacterSelectionArrowTouchDetector::characterSelectionDock);
    t.Field("delta", &CharacterSelectionArrowTouchDetector::delta);
}

void CharacterSelectionArrowTouchDetector::OnPointerClick(engine::PointerEventData&) {
    if (characterSelectionDock) characterSelectionDock->SetCharactersGroupInPosition(delta, true);
}
