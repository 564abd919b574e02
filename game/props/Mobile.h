#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"

/// The ceiling mobile over the bed, on its touch area: a tap sets it turning
/// and the night light on, the next tap stops both; taps within 2 s of a
/// change only sparkle.
class Mobile : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Mobile>& t);

    engine::Ref<engine::GameObject> TouchDetector;
    engine::Ref<engine::Transform> MobileView; ///< turns about its local y while on
    /// The night light: the stars it casts on the wall. A scene has one light,
    /// so the projection is drawn, not lit.
    engine::Ref<engine::GameObject> LightProjector;

    bool IsActive() const { return isActive; }
    void Start() override;
    void Update() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void EndAnimating() { isAnimating = false; }

private:
    bool isActive = false;
    bool isAnimating = false;
};
