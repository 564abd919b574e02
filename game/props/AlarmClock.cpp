/*
 * Runs each accepted tap as a chain of delayed calls, from the click through Ring to NotBusy, with
 * isBusy held from the first to the last.
 */
#include "game/props/AlarmClock.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "game/props/EffectsController.h"
#include "game/ui/UiSound.h"
#include "kit/SceneSound.h"

void AlarmClock::Fields(engine::FieldTable<AlarmClock>& t) {
    t.Field("Animator", &AlarmClock::Animator);
    t.Field("TouchDetector", &AlarmClock::TouchDetector);
    t.State("isBusy", &AlarmClock::isBusy);
    t.Method("Ring", &AlarmClock::Ring);
    t.Method("NotBusy", &AlarmClock::NotBusy);
}

void AlarmClock::OnPointerClick(engine::PointerEventData& eventData) {
    if (isBusy) return;
    // Set before anything is scheduled, so a second tap cannot start an overlapping chain; it
    // clears after 0.2 + 2.0 = 2.2 seconds.
    isBusy = true;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    if (Animator) Animator->Play("AlarmClock");
    Invoke("Ring", 0.2f);
}

void AlarmClock::Ring() {
    game::PlaySceneSfx(&SceneSound::OnTapAlarmClock);
    Invoke("NotBusy", 2.0f);
}
