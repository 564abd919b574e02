#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "game/characters/CharacterBodyPart.h"

class Character;
class Interactable;

/// On a body-part touch detector of a character: a drag begun here takes
/// the worn item off and hands the finger to it, so the same movement drags
/// the item away.
class ReleaseWearable : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    static void Fields(engine::FieldTable<ReleaseWearable>& t);

    /// Seconds the character's own touch area stays off, so the gesture cannot grab it too.
    static constexpr float CharacterTouchPause = 0.5f;

    engine::Ref<::Character> Character;
    CharacterBodyPart BodyPart = CharacterBodyPart::NONE;

    void Start() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {} // a drag target, so a drag can start here

private:
    void EnableCharacterTouch();

    engine::Ref<::Interactable> interactable;
};
