#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/customize/Outfit.h"
#include "game/customize/OutfitData.h"

/// Builds the custom view's three scrolling grids (hairs, shirts and dresses,
/// trousers) from the catalogue when the screen starts, each item a button
/// with a picture of the item taken on the spot.
class ItemGriid : public engine::Component {
public:
    static void Fields(engine::FieldTable<ItemGriid>& t);

    static constexpr int Columns = 3;
    static constexpr float Cell = 210.0f;     ///< grid pitch, canvas units
    static constexpr float Padding = 15.0f;   ///< around the grid
    static constexpr float HeadTurn = 40.0f;  ///< degrees about y, so a hair shows from aside

    engine::Ref<OutfitData> _outfitData;
    engine::Ref<engine::GameObject> content;            ///< not used by code
    engine::Ref<engine::GameObject> itemButtonTemplate; ///< a Button with an ItemUI
    engine::Ref<engine::Transform> captureTarget;       ///< where models stand to be photographed
    engine::Ref<engine::GameObject> ObjectToIcon;       ///< not used by code
    std::vector<engine::Ref<engine::RectTransform>> _scrollContent; ///< hairs, shirts, trousers
    engine::Ref<engine::GameObject> headTemplate;       ///< a bare head that shows a hair

    void Start() override;
    /// Fills `container` with a button per item of `items`, in order.
    void BuildGrid(const std::vector<Outfit>& items, engine::RectTransform* container);
};
