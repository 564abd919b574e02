#pragma once
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/scene/DataAsset.h"
#include "game/customize/Outfit.h"

/// The dressing catalogue: one tab of the item grid per list.
class OutfitData : public engine::DataAsset {
public:
    static void Fields(engine::FieldTable<OutfitData>& t);

    std::vector<Outfit> hairs;
    std::vector<Outfit> shirts; ///< shirts and dresses
    std::vector<Outfit> pants;
};
