#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldTable.h"

/// The saved outfit of one custom character slot, as resource names under "C/".
struct CharacterClothData {
    static void Fields(engine::FieldTable<CharacterClothData>& t);

    std::int32_t m_index = 0; ///< the slot's position; not kept in the file
    std::string m_hairMesh;   ///< empty: no hair
    std::string m_hairMaterial;
    std::string m_shirtMesh;  ///< the shirt's or dress's body
    std::string m_sleeveL;
    std::string m_sleeveR;
    std::string m_shirtMaterial; ///< body and both sleeves
    bool m_isDress = false;      ///< the trousers then are the default shorts
    std::string m_shortMesh;
    std::string m_shortMaterial;
    bool m_hasData = false; ///< saved at least once; only such slots come into the dock

    bool operator==(const CharacterClothData&) const = default;
};
