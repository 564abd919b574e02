#pragma once
#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

/// The close button of a full-screen ad: a tap closes the ad on screen,
/// which reports the ad's closed callback to the game.
class AdCloseButton : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
