#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/scene/DataAsset.h"
#include "game/customize/CharacterClothData.h"

/// The saved outfits of the custom character slots. One shared instance
/// ("C/Character/CharacterClothData") serves the customize screen, the file
/// owner and the dock, so a save is seen by the dock without the file.
class CharacterData : public engine::DataAsset {
public:
    static void Fields(engine::FieldTable<CharacterData>& t);

    std::vector<CharacterClothData> characterCloths; ///< slot i is record i; the asset sets how many
    std::string defaultShirt = "Character_KShirt";
    std::string defaultSleeveL = "Character_KShirt_Sleeve_L";
    std::string defaultSleeveR = "Character_KShirt_Sleeve_R";
    std::string defaultShort = "Character_KShorts";

    /// Writes slot `index` from the names now on a model; each name is cleaned by RemoveSub.
    void SaveData(int index, std::string_view hair, std::string_view hairMaterial, std::string_view shirt,
                  std::string_view sleeveL, std::string_view sleeveR, std::string_view shirtMaterial, bool isDress,
                  std::string_view shortMesh, std::string_view shortMaterial);
    /// Clears slot `index`: no names, no data.
    void RemoveData(int index);
    /// The asset's own name from the name of a per-object copy: drops the
    /// first " (Instance)", then the first " Instance".
    static std::string RemoveSub(std::string_view input);

private:
    CharacterClothData* Slot(int index, const char* operation);
};
