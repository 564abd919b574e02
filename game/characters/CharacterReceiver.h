#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/interaction/IDragAndDropEvents.h"

class Character;

/// The drop receiver of one body part: takes what fits the slot, and on the
/// head hands food and tools their own treatment of the character.
class CharacterReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<CharacterReceiver>& t);

    engine::Ref<Character> ReceiverCharacter;
    CharacterBodyPart ReceiverBodyPart = CharacterBodyPart::NONE;

    void OnDraggingOver(Interactable* interactable) override;
    void OnDragExit(Interactable* interactable) override;
    /// True when the item was worn, or handled by its own head treatment.
    bool OnDragEndedOverThis(Interactable* interactable) override;
};
