/*
 * Registers every member of an outfit slot under its own name. A member added to the struct needs
 * a line here too, whereas the defaulted comparison picks it up by itself.
 */
#include "game/customize/CharacterClothData.h"

#include "engine/core/FieldCodec.h"

void CharacterClothData::Fields(engine::FieldTable<CharacterClothData>& t) {
    using C = CharacterClothData;
    t.Field("m_index", &C::m_index);
    t.Field("m_hairMesh", &C::m_hairMesh);
    t.Field("m_hairMaterial", &C::m_hairMaterial);
    t.Field("m_shirtMesh", &C::m_shirtMesh);
    t.Field("m_sleeveL", &C::m_sleeveL);
    t.Field("m_sleeveR", &C::m_sleeveR);
    t.Field("m_shirtMaterial", &C::m_shirtMaterial);
    t.Field("m_isDress", &C::m_isDress);
    t.Field("m_shortMesh", &C::m_shortMesh);
    t.Field("m_shortMaterial", &C::m_shortMaterial);
    t.Field("m_hasData", &C::m_hasData);
}
