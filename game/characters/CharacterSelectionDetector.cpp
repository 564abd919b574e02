/*
 * Turns a drop on the open dock into parking: the character gives up its wearables, goes to the
 * dock, is reported to the current room as gone, and smoke and a sound follow. A refused drop
 * returns before anything has changed. Once parking has happened the result is true, even if the
 * scene, effects, camera or sound objects are absent, since each of those steps is skipped on its
 * own.
 */
#include "game/characters/CharacterSelectionDetector.h"

#include "engine/core/FieldCodec.h"
#include "engine/render/Camera.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/interaction/Interactable.h"
#include "game/props/EffectsController.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

void CharacterSelectionDetector::Fields(engine::FieldTable<CharacterSelectionDetector>& t) {
    t.Field("dock", &CharacterSelectionDetector::dock);
    t.Field("positionDelta", &CharacterSelectionDetector::positionDelta);
}

bool CharacterSelectionDetector::OnDragEndedOverThis(Interactable* interactable) {
    Character* character = interactable ? interactable->InteractableCharacter() : nullptr;
    if (!character || !dock || !dock->slider || !dock->slider->dockOpened) return false;
    character->ReleaseWearables(true);
    dock->AddCharacterToDock(character, positionDelta);
    if (SceneController* scene = SceneController::instance())
        if (RoomController* room = scene->GetActualRoom()) room->OnCharacterLeft(character);
    // The position is read after parking, so the smoke follows the character to its new place;
    // ShowSmokeParticles is given screen coordinates.
    if (EffectsController* effects = EffectsController::instance())
        if (engine::Camera* camera = engine::Camera::main())
            effects->ShowSmokeParticles(camera->WorldToScreenPoint(character->transform()->position()));
    if (SceneSound* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip(sounds->CloseWindow.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    return true;
}
