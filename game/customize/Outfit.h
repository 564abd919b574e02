#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "game/customize/OutfitType.h"

/// One wearable item of the dressing catalogue.
struct Outfit {
    static void Fields(engine::FieldTable<Outfit>& t);

    OutfitType m_type = OutfitType::Hair;
    std::int32_t m_id = 0;                       ///< the designers' own number
    engine::Ref<engine::GameObject> m_item;      ///< a ready model for the icon; none: the icon shows m_icon
    engine::Ref<engine::MeshAsset> m_icon;       ///< photographed when there is no m_item
    engine::Ref<engine::Material> m_material;    ///< put on every mesh of the item
    std::vector<engine::Ref<engine::MeshAsset>> m_meshs; ///< hair/trousers: [0]; shirt, dress: body, left, right sleeve
};
