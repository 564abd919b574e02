/*
 * Registers each member of a catalogue item by name, so a new member needs its own line here.
 */
#include "game/customize/Outfit.h"

#include "engine/core/FieldCodec.h"

void Outfit::Fields(engine::FieldTable<Outfit>& t) {
    t.Field("m_type", &Outfit::m_type);
    t.Field("m_id", &Outfit::m_id);
    t.Field("m_item", &Outfit::m_item);
    t.Field("m_icon", &Outfit::m_icon);
    t.Field("m_material", &Outfit::m_material);
    t.Field("m_meshs", &Outfit::m_meshs);
}
