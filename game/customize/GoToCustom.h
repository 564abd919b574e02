#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/input/EventHandlers.h"
#include "engine/time/Routine.h"

/// The menu's way into the dressing screen: a tap closes the curtain in its
/// loading mode and loads "CharacterCustomize", which the curtain opens on.
class GoToCustom : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<GoToCustom>& t);

    static constexpr const char* SceneName = "CharacterCustomize";
    static constexpr float StepSeconds = 1.0f;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// The tap, with its analytics event.
    void Tap();
    /// The same way in, without the event.
    void Go();

private:
    engine::Routine Load();
    bool loading = false;
};
