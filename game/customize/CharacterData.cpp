/*
 * Fills and clears the outfit records held in memory. Both changes go through one bounds check,
 * which logs a bad index and makes the call do nothing. Names pass through the same suffix
 * cleaning on the way in, so a record holds asset names that can be looked up again later.
 */
#include "game/customize/CharacterData.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"

void CharacterData::Fields(engine::FieldTable<CharacterData>& t) {
    t.Field("characterCloths", &CharacterData::characterCloths);
    t.Field("defaultShirt", &CharacterData::defaultShirt);
    t.Field("defaultSleeveL", &CharacterData::defaultSleeveL);
    t.Field("defaultSleeveR", &CharacterData::defaultSleeveR);
    t.Field("defaultShort", &CharacterData::defaultShort);
}

// Each suffix is cut once, wherever it first stands: "Hair (Instance) Instance" becomes "Hair",
// but "Hair (Instance) (Instance)" keeps one. The bracket keeps the second search from matching
// the material suffix.
std::string CharacterData::RemoveSub(std::string_view input) {
    std::string text(input);
    constexpr std::string_view MaterialCopy = " (Instance)";
    constexpr std::string_view MeshCopy = " Instance";
    if (auto at = text.find(MaterialCopy); at != std::string::npos) text.erase(at, MaterialCopy.size());
    if (auto at = text.find(MeshCopy); at != std::string::npos) text.erase(at, MeshCopy.size());
    return text;
}

// The pointer aims into characterCloths and is good only until that vector is resized. `operation`
// is used just for the warning.
CharacterClothData* CharacterData::Slot(int index, const char* operation) {
    if (index >= 0 && index < static_cast<int>(characterCloths.size())) return &characterCloths[index];
    engine::Debug::LogWarning(std::string("CharacterData: ") + operation + " of slot " + std::to_string(index) +
                              ", which does not exist (" + std::to_string(characterCloths.size()) + " slots)");
    return nullptr;
}

void CharacterData::SaveData(int index, std::string_view hair, std::string_view hairMaterial, std::string_view shirt,
                             std::string_view sleeveL, std::string_view sleeveR, std::string_view shirtMaterial,
                             bool isDress, std::string_view shortMesh, std::string_view shortMaterial) {
    CharacterClothData* slot = Slot(index, "save");
    if (!slot) return;
    slot->m_index = index;
    slot->m_hairMesh = RemoveSub(hair);
    slot->m_hairMaterial = RemoveSub(hairMaterial);
    slot->m_shirtMesh = RemoveSub(shirt);
    slot->m_sleeveL = RemoveSub(sleeveL);
    slot->m_sleeveR = RemoveSub(sleeveR);
    slot->m_shirtMaterial = RemoveSub(shirtMaterial);
    slot->m_isDress = isDress;
    slot->m_shortMesh = RemoveSub(shortMesh);
    slot->m_shortMaterial = RemoveSub(shortMaterial);
    slot->m_hasData = true;
}

void CharacterData::RemoveData(int index) {
    CharacterClothData* slot = Slot(index, "removal");
    if (!slot) return;
    *slot = CharacterClothData{};
    // Replacing the whole record also replaces its number, so it is put back to match the slot's
    // place in the list.
    slot->m_index = index;
}
