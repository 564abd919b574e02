/*
 * Passes a captured character on to the linked Toilet, and does nothing when no toilet is linked.
 */
#include "game/props/ToiletCaptureCharacter.h"

#include "engine/core/FieldCodec.h"
#include "game/props/Toilet.h"

void ToiletCaptureCharacter::Fields(engine::FieldTable<ToiletCaptureCharacter>& t) {
    t.Field("Toilet", &ToiletCaptureCharacter::Toilet);
}

void ToiletCaptureCharacter::OnCharacterCaptured(Interactable* interactable) {
    if (Toilet) Toilet->OnCharacterInside(interactable);
}
