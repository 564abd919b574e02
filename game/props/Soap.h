#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

/// The soap bar, on its touch area: a tap squishes it and blows bubbles.
class Soap : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Soap>& t);

    engine::Ref<engine::Transform> SoapView;
    engine::Ref<engine::GameObject> TapDetector;
    engine::Ref<engine::GameObject> Bubbles;

    bool IsBusy() const { return isBusy; }

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Squishes and bubbles; false while the last squish still plays.
    bool Squish();

private:
    bool isBusy = false;
    engine::TweenHandle squishTweener;
};
