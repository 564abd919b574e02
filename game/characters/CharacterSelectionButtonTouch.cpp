/*
 * Registers the inherited button field and the characterSelectionDock reference, which RelayDock
 * returns as the target of the drag events.
 */
#include "game/characters/CharacterSelectionButtonTouch.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/CharacterSelectionDock.h"

void CharacterSelectionButtonTouch::Fields(engine::FieldTable<CharacterSelectionButtonTouch>& t) {
    t.Inherit<CharacterSelectionButtonRelay>();
    t.Field("characterSelectionDock", &CharacterSelectionButtonTouch::characterSelectionDock);
}
