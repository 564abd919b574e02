/*
 * Turns a click on a stand into one of two actions: bring it to the front, or open its slot. The
 * choice compares this index with the row's, so both must number the stands alike.
 */
#include "game/customize/SelectCharacter.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "game/customize/CharacterCustomize.h"
#include "game/customize/NavigationCustom.h"

void SelectCharacter::Fields(engine::FieldTable<SelectCharacter>& t) {
    t.Field("index", &SelectCharacter::index);
    t.Method("Tap", &SelectCharacter::Tap);
}

void SelectCharacter::OnPointerClick(engine::PointerEventData&) {
    // A stand at the side comes to the front first; the one in front opens.
    NavigationCustom* row = NavigationCustom::instance();
    // With no row present, a click opens the slot at once.
    if (row && row->index != index) {
        row->ClickStand(index);
        return;
    }
    Tap();
}

void SelectCharacter::Tap() {
    CharacterCustomize* screen = CharacterCustomize::instance();
    if (!screen) return;
    screen->ToggleCustomView();
    screen->SelectCharacter(index);
    CharacterCustomize::Post("character_select_" + std::to_string(index));
}
