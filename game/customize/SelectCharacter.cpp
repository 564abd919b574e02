#include "game/customize/SelectCharacter.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "game/customize/CharacterCustomize.h"

void SelectCharacter::Fields(engine::FieldTable<SelectCharacter>& t) {
    t.Field("index", &SelectCharacter::index);
    t.Method("Tap", &SelectCharacter::Tap);
}

void SelectCharacter::OnPointerClick(engine::PointerEventData&) { Tap(); }

void SelectCharacter::Tap() {
    CharacterCustomize* screen = CharacterCustomize::instance();
    if (!screen) return;
    screen->ToggleCustomView();
    screen->SelectCharacter(index);
    CharacterCustomize::Post("character_select_" + std::to_string(index));
}
