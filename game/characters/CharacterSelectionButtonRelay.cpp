/*
 * Forwards the start, movement and end of a drag to the dock, together with the button found once
 * in Awake. The dock is asked for through RelayDock on each event, and an event is dropped while
 * that returns null.
 */
#include "game/characters/CharacterSelectionButtonRelay.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/CharacterSelectionDock.h"

void CharacterSelectionButtonRelay::Fields(engine::FieldTable<CharacterSelectionButtonRelay>& t) {
    t.Field("button", &CharacterSelectionButtonRelay::button);
}

void CharacterSelectionButtonRelay::Awake() { button = gameObject()->GetComponentInParent<CharacterSelectionButton>(); }

// The dock compares this button with the one its gesture began on, so all three handlers must send
// the same pointer.
void CharacterSelectionButtonRelay::OnBeginDrag(engine::PointerEventData& eventData) {
    if (CharacterSelectionDock* dock = RelayDock()) dock->OnDragBeginOnButton(eventData, button.get());
}

void CharacterSelectionButtonRelay::OnDrag(engine::PointerEventData& eventData) {
    if (CharacterSelectionDock* dock = RelayDock()) dock->OnDragOnButton(eventData, button.get());
}

void CharacterSelectionButtonRelay::OnEndDrag(engine::PointerEventData& eventData) {
    if (CharacterSelectionDock* dock = RelayDock()) dock->OnDragEndOnButton(eventData, button.get());
}
