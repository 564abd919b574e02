/*
 * Prepares the play scene and hands it over to the player. Awake collects the characters, Start
 * hides the dock, and ShowIntroduction then places the camera, puts each character at rest in room
 * 1, changes to the chosen room and brings the dock back. ShowIntroduction may come before Start,
 * so the two share the flag `shown`, which keeps Start from hiding a dock already handed over.
 * Managers and references that are absent are skipped, and the other steps still run.
 */
#include "game/flow/Introduction.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/flow/GameManager.h"
#include "game/interaction/Interactable.h"
#include "game/rooms/SceneController.h"
#include "game/ui/CameraController2D.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIController.h"

namespace {

void SetColliderEnabled(const engine::Ref<engine::Collider>& collider) {
    if (collider) collider->SetEnabled(true);
}

} // namespace

void Introduction::Fields(engine::FieldTable<Introduction>& t) {
    t.Field("CharacterSelectionDock", &Introduction::CharacterSelectionDock);
    t.Field("CharactersGroup", &Introduction::CharactersGroup);
    t.Field("Camera", &Introduction::Camera);
    t.State("children", &Introduction::children);
}

void Introduction::Awake() {
    // Emptied first, so that a repeated Awake cannot list a character twice.
    children.clear();
    if (!CharactersGroup) {
        engine::Debug::LogWarning("[Introduction] No characters group");
        return;
    }
    for (engine::Transform* child : CharactersGroup->children()) {
        auto* interactable = child->gameObject()->GetComponent<::Interactable>();
        // Both components are required, so scenery in the group is passed over.
        if (interactable && child->gameObject()->GetComponent<Character>()) children.emplace_back(interactable);
    }
    // A wrong count is only reported; the introduction goes on with the characters it found.
    if (static_cast<int>(children.size()) != CharacterCount)
        engine::Debug::LogWarning("[Introduction] " + std::to_string(children.size()) + " characters in " +
                                  CharactersGroup->gameObject()->name() + ", expected " +
                                  std::to_string(CharacterCount));
}

void Introduction::Start() {
    // The delegate may have run the introduction already this frame; hiding
    // the dock now would take it away for good.
    if (!shown && CharacterSelectionDock && CharacterSelectionDock->slider)
        CharacterSelectionDock->slider->HideDockForIntroduction();
}

void Introduction::ShowIntroduction() {
    // Set before any other step, because Start tests it to decide whether the dock may still be
    // hidden.
    shown = true;
    PlaceCamera();
    for (const auto& child : children)
        if (child) PutAtRestInStartingRoom(child.get());

    // Comes after the loop, so the characters have joined room 1 before the change of room begins.
    if (SceneController* scene = SceneController::instance()) scene->ChangeRoom(ChosenRoom());

    if (UIController* ui = UIController::instance())
        if (ui->btnGroup) ui->btnGroup->SetActive(false);
    if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameIntroBars();
    if (CharacterSelectionDock && CharacterSelectionDock->slider)
        CharacterSelectionDock->slider->ShowDockAfterIntroduction();
}

void Introduction::PlaceCamera() const {
    engine::Transform* camera = Camera ? Camera.get() : nullptr;
    // The main camera is looked up only when none is assigned; with neither, the placing is
    // skipped.
    if (!camera)
        if (engine::Camera* main = engine::Camera::main()) camera = main->transform();
    if (!camera) return;
    camera->SetPosition(CameraPosition);
    camera->SetEulerAngles({CameraPitch, 0.0f, 0.0f});
    // A squarer or a wider screen keeps the camera's pose for it.
    if (auto* layout = camera->gameObject()->GetComponent<CameraController2D>()) layout->Repose();
}

void Introduction::PutAtRestInStartingRoom(::Interactable* child) const {
    if (engine::Rigidbody* body = child->Rigidbody.get()) {
        // All three are needed for the body to come to rest on the floor: a kinematic body ignores
        // gravity, and one without collision detection would fall through.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetDetectCollisions(true);
    }
    SetColliderEnabled(child->SurfaceCollider);
    SetColliderEnabled(child->BetweenInteractablesCollider);
    child->transform()->SetLocalRotation(engine::Quaternion::identity());

    auto* character = child->gameObject()->GetComponent<Character>();
    // The pose is reset before the room is looked up, so a character is shown idle even when there
    // is no room for it to join.
    if (auto* pose = child->gameObject()->GetComponent<CharacterPose>()) {
        pose->ShowAnimation("Idle");
        pose->ShowEyesNormal();
        pose->SetMouthVisible(false);
    }
    SceneController* scene = SceneController::instance();
    RoomController* room = scene ? scene->GetRoom(StartingRoom) : nullptr;
    if (!character || !room) return;
    // A character the scene already lists in a room must not be counted twice.
    if (RoomController* previous = scene->GetRoom(character->ActualRoomNumber)) previous->OnCharacterLeft(character);
    // For a character whose ActualRoomNumber is already 1, `previous` and `room` are the same: it
    // leaves and joins again, and ends up counted once.
    room->OnCharacterJoined(character);
}

// Gives the room the manager holds, or 0 without a manager. If the manager says 7 and the house
// has no room 7, the result is 0 with a warning; without a scene controller the number is returned
// unchecked.
int Introduction::ChosenRoom() const {
    const GameManager* manager = GameManager::instance();
    const int chosen = manager ? manager->numRoom : 0;
    const SceneController* scene = SceneController::instance();
    // A room the house does not have would never finish the change: the
    // curtain would stay closed over a paused game.
    if (scene && !scene->HasRoom(chosen)) {
        engine::Debug::LogWarning("[Introduction] No room " + std::to_string(chosen) + "; starting in room 0");
        return 0;
    }
    return chosen;
}
