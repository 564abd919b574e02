#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// A cloud overlay shown when its scene is created and opened once: the
/// clouds fly out to the curtain's open positions and the overlay goes.
class ChangeRoomUI : public engine::Component {
public:
    static void Fields(engine::FieldTable<ChangeRoomUI>& t);

    static constexpr float MoveSeconds = 1.0f;

    engine::Ref<engine::RectTransform> cloud_1;
    engine::Ref<engine::RectTransform> cloud_2;
    engine::Ref<engine::RectTransform> cloud_3;
    engine::Ref<engine::RectTransform> cloud_4;
    engine::Ref<engine::RectTransform> cloud_5;
    engine::Ref<engine::GameObject> group; ///< the overlay; hidden once the clouds are out

    void Awake() override;
    void Show();
};
