#include "game/characters/CharacterSelectionButton.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/Character.h"

void CharacterSelectionButton::Fields(engine::FieldTable<CharacterSelectionButton>& t) {
    using B = CharacterSelectionButton;
    t.Field("originalCharacter", &B::originalCharacter);
    t.Field("posY", &B::posY);
    t.Field("touchDetector", &B::touchDetector);
    t.Field("positionInDock", &B::positionInDock);
    t.Field("view", &B::view);
}
