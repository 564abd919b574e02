/*
 * Decides whether an item dropped on a body part is taken, and passes hover events on to items
 * that treat the character in their own way. Only a head receiver forwards hover and exit, and
 * there such items go before wearing. Any other drop must be a wearable whose flag fits the slot
 * before the character puts it on.
 */
#include "game/characters/CharacterReceiver.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/InteractableWithCharacter.h"

void CharacterReceiver::Fields(engine::FieldTable<CharacterReceiver>& t) {
    t.Field("ReceiverCharacter", &CharacterReceiver::ReceiverCharacter);
    t.Field("ReceiverBodyPart", &CharacterReceiver::ReceiverBodyPart);
}

void CharacterReceiver::OnDraggingOver(Interactable* interactable) {
    if (ReceiverBodyPart != CharacterBodyPart::HEAD || !interactable) return;
    if (InteractableWithCharacter* with = interactable->InteractableWithCharacter())
        with->OnDraggingOverCharacter(ReceiverCharacter.get());
}

void CharacterReceiver::OnDragExit(Interactable* interactable) {
    if (ReceiverBodyPart != CharacterBodyPart::HEAD || !interactable) return;
    if (InteractableWithCharacter* with = interactable->InteractableWithCharacter())
        with->OnDraggingExitCharacter(ReceiverCharacter.get());
}

bool CharacterReceiver::OnDragEndedOverThis(Interactable* interactable) {
    Character* character = ReceiverCharacter.get();
    if (!interactable || !character) return false;
    InteractableWearable* wearable = interactable->InteractableWearable();
    // This refuses only wearables that do not go on the head. An item that is no wearable passes,
    // so it can still reach the head treatment below.
    if (!character->CanCatchInteractables && wearable && !wearable->IsWearableOnHead) return false;
    if (interactable->GetBusy()) return false;
    // A View still being tweened is refused, so that wearing the item does not compete with a
    // running move of the same transform.
    if (interactable->View && engine::Tweens::IsTweening(interactable->View->transform())) return false;
    // Stands before the wearable tests, so on the head an item that is both gets its own treatment
    // and is not worn. On other parts `with` is ignored and the item is judged as a wearable.
    if (InteractableWithCharacter* with = interactable->InteractableWithCharacter();
        with && ReceiverBodyPart == CharacterBodyPart::HEAD) {
        with->OnReleasedOnCharacter(character);
        return true;
    }
    if (!wearable) return false;
    switch (ReceiverBodyPart) {
    case CharacterBodyPart::LEFTARM:
    case CharacterBodyPart::RIGHTARM:
        if (!wearable->IsWearableOnHand) return false;
        break;
    case CharacterBodyPart::BODY:
        if (!wearable->IsWearableOnBody) return false;
        break;
    case CharacterBodyPart::HEAD:
        if (!wearable->IsWearableOnHead) return false;
        // Comes after the fit test, so an item refused by the head causes no voice.
        character->PlayNormalSound();
        break;
    // A receiver whose part was never set has this value and takes nothing.
    case CharacterBodyPart::NONE: return false;
    }
    character->OnDragInteractable(interactable, ReceiverBodyPart);
    return true;
}
