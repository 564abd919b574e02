#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

/// The garden star on its springy stick: a tap rocks it left, right and
/// left again until it stands still, about 3.5 s.
class FrontyardStar : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<FrontyardStar>& t);

    engine::Ref<engine::Transform> StarView; ///< turns about z at its foot
    bool isAnimating = false;                ///< taps are ignored while it rocks

    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Rocks the star; false while it still rocks.
    bool Rock();

private:
    engine::Vector3 starRotLeft{0, 0, 30};
    engine::Vector3 starRotRight{0, 0, -30};
    engine::TweenHandle rockTweener;
};
