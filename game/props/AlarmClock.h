#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

/// The bedside alarm clock, on its touch area: a tap sets it ringing and
/// shaking for a couple of seconds; taps meanwhile are ignored.
class AlarmClock : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<AlarmClock>& t);

    engine::Ref<engine::Animator> Animator; ///< plays "AlarmClock"
    engine::Ref<engine::GameObject> TouchDetector;

    bool IsBusy() const { return isBusy; }
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Ring();
    void NotBusy() { isBusy = false; }

private:
    bool isBusy = false;
};
