/*
 * Runs the oven around its storage container, whose stored and released events arrive here once
 * Start has registered this object. Storing a bowl refiller lights the oven, shuts the door and
 * schedules OvenAlarm, which finishes the cooking after CookingSeconds.
 */
#include "game/props/Cooker.h"

#include "engine/core/FieldCodec.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/props/Door.h"
#include "game/props/KitchenEffects.h"
#include "game/ui/UiSound.h"

void Cooker::Fields(engine::FieldTable<Cooker>& t) {
    t.Field("OvenLight", &Cooker::OvenLight);
    t.Field("OvenDoor", &Cooker::OvenDoor);
    t.Field("ReceiverStorable", &Cooker::ReceiverStorable);
    // The name must match the string given to Invoke and CancelInvoke.
    t.Method("OvenAlarm", &Cooker::OvenAlarm);
}

void Cooker::Start() {
    SetLight(false);
    if (ReceiverStorable) ReceiverStorable->SetEventsReceiver(this);
}

void Cooker::SetLight(bool on) const {
    if (OvenLight) OvenLight->SetActive(on);
}

void Cooker::OnStoredInteractable(Interactable* interactable) {
    if (!interactable || interactable->InteractableType != InteractableType::BOWL_REFILLER) return SetLight(false);
    SetLight(true);
    if (OvenDoor) OvenDoor->ForceCloseDoor();
    CancelInvoke("OvenAlarm"); // a pan put back in starts its own two seconds
    Invoke("OvenAlarm", CookingSeconds);
}

void Cooker::OnReleasedInteractable(Interactable*) { SetLight(false); }

void Cooker::OvenAlarm() {
    // The door is looked at only when the time is up. If it is open then, there is no ring or
    // burst, and nothing here schedules another try.
    if (OvenDoor && OvenDoor->IsDoorOpen) return;
    game::PlaySceneSfx(&SceneSound::OnOvenFinished);
    kitchen::SuccessBurstAt(transform(), 100);
    SetLight(false);
}
