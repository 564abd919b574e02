#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/customize/CharacterData.h"
#include "game/customize/PartCharacter.h"

/// The select view's previews: each slot's model dressed as saved.
class SelectCustomCharacter : public engine::Component {
public:
    static void Fields(engine::FieldTable<SelectCustomCharacter>& t);

    engine::Ref<CharacterData> characterData;
    std::vector<engine::Ref<PartCharacter>> partCharacterList; ///< one preview per slot, in slot order

    void Start() override;
};
