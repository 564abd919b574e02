#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

/// The potted plant: a tap squashes it and it wobbles back up.
class Plant : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Plant>& t);

    engine::Ref<engine::Transform> PlantView; ///< pot and leaves, squashed from the pot's foot

    bool IsBusy() const { return isBusy; }

    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Squashes the plant; false while it still wobbles.
    bool Squash();

private:
    bool isBusy = false;
    engine::TweenHandle plantTweener;
};
