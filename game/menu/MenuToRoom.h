#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

/// A room's button in the menu: a tap closes the curtain in its loading
/// mode and loads the play scene in room `numRoom`. Ignored while another
/// load in that mode is under way.
class MenuToRoom : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<MenuToRoom>& t);

    static constexpr const char* PlaySceneName = "PlayScene";
    /// The squash of an accepted tap: scale factors and the seconds of each half.
    static constexpr engine::Vector3 SquashScale{1.12f, 0.88f, 1.0f};
    static constexpr float SquashSeconds = 0.12f;

    int numRoom = 0; ///< the play scene's room this button opens

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// The tap itself, also for code and scene bindings.
    void OnTap();

private:
    engine::Routine LoadRoom();
    void Squash();

    engine::Vector3 restScale; ///< the scale the squash returns to
};
