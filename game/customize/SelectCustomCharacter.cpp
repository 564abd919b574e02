/*
 * Dresses the select view's preview models from the saved slots, once, when the component starts.
 */
#include "game/customize/SelectCustomCharacter.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/CharacterPose.h"

void SelectCustomCharacter::Fields(engine::FieldTable<SelectCustomCharacter>& t) {
    t.Field("characterData", &SelectCustomCharacter::characterData);
    t.Field("partCharacterList", &SelectCustomCharacter::partCharacterList);
}

void SelectCustomCharacter::Start() {
    if (!characterData) return;
    const auto& slots = characterData->characterCloths;
    // The shorter list sets the limit: with six slots and four previews, slots 4 and 5 are left
    // out.
    for (std::size_t i = 0; i < slots.size() && i < partCharacterList.size(); ++i) {
        const CharacterClothData& s = slots[i];
        PartCharacter* preview = partCharacterList[i].get();
        // An empty entry is passed over but keeps its place, so later previews still match their
        // slots.
        if (!preview) continue;
        preview->WearCloth(s.m_hairMesh, s.m_hairMaterial, s.m_shirtMesh, s.m_sleeveL, s.m_sleeveR, s.m_shirtMaterial,
                           false, s.m_shortMesh, s.m_shortMaterial);
        // A face, or the child sees a blank head on every stand.
        if (auto* pose = preview->GetComponent<CharacterPose>()) pose->ShowEyesNormal();
    }
}
