/*
 * Keeps one flag from the trigger callbacks: while two triggers overlap, the exit of either clears
 * it, and only a new enter sets it again.
 */
#include "game/interaction/BetweenInteractablesTrigger.h"

#include "engine/core/FieldCodec.h"

void BetweenInteractablesTrigger::Fields(engine::FieldTable<BetweenInteractablesTrigger>& t) {
    t.State("IsTouchingOtherInteractableTrigger", &BetweenInteractablesTrigger::IsTouchingOtherInteractableTrigger);
}

void BetweenInteractablesTrigger::OnTriggerEnter(engine::Collider*) { IsTouchingOtherInteractableTrigger = true; }

void BetweenInteractablesTrigger::OnTriggerExit(engine::Collider*) { IsTouchingOtherInteractableTrigger = false; }
