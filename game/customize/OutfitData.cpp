/*
 * Registers the catalogue's three item lists by name in its field table.
 */
#include "game/customize/OutfitData.h"

#include "engine/core/FieldCodec.h"

void OutfitData::Fields(engine::FieldTable<OutfitData>& t) {
    t.Field("hairs", &OutfitData::hairs);
    t.Field("shirts", &OutfitData::shirts);
    t.Field("pants", &OutfitData::pants);
}
