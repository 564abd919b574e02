#pragma once
#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

/// On a panel that shows native ads: a tap on one of its widgets goes to
/// the ads SDK, which reports the click of the ad that registered it.
class NativeAdClickArea : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
