/*
 * Runs one character's button in the dock: it parks the character, raises and lowers the view, and
 * shifts the view sideways when the button leaves the visible stretch. Awake links the button to
 * its character and to the scene's dock. Vertical moves are kept in popTweener and sideways ones
 * in edgeTweener, so both can run on the same view at once. AddCharacterToButton and Pop go
 * through Park, which settles the room's list before the character is put away.
 */
#include "game/characters/CharacterSelectionButton.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"

using engine::Ease;
using engine::Tweens;

void CharacterSelectionButton::Fields(engine::FieldTable<CharacterSelectionButton>& t) {
    using B = CharacterSelectionButton;
    t.Field("originalCharacter", &B::originalCharacter);
    t.Field("posY", &B::posY);
    t.Field("touchDetector", &B::touchDetector);
    t.Field("positionInDock", &B::positionInDock);
    t.Field("view", &B::view);
    t.State("isAnimating", &B::animating);
    t.State("isVisibleOnScreen", &B::visibleOnScreen);
    t.State("edgeSide", &B::edge);
}

void CharacterSelectionButton::Awake() {
    // A child with this name replaces whatever the field held; if there is none, the field keeps
    // its value. The same goes for the touch detector.
    if (engine::Transform* v = transform()->Find("View")) view = v;
    if (engine::Transform* touch = transform()->Find("TouchDetector"))
        touchDetector = touch->gameObject()->GetComponent<engine::BoxCollider2D>();
    if (originalCharacter) originalCharacter->selectionButton = this;
    // The scene controller and its dock must exist by now, or the button is not added to the
    // dock's list.
    if (SceneController* scene = SceneController::instance())
        if (CharacterSelectionDock* dock = scene->CharacterSelection.get()) dock->characterSelectionButtons.push_back(this);
    if (view) {
        engine::Vector3 p = view->localPosition();
        view->SetLocalPosition({p.x, hiddenVerticalPosition, p.z});
    }
}

// Besides answering, this hides the button while the character is in the room shown and brings it
// back otherwise. Without a scene, room or character the answer is false and the button is
// enabled.
bool CharacterSelectionButton::CheckIfCharacterIsInActualRoom() {
    SceneController* scene = SceneController::instance();
    RoomController* room = scene ? scene->GetActualRoom() : nullptr;
    bool inRoom = room && originalCharacter && room->CheckIfCharacterIsInRoom(originalCharacter.get());
    SetButtonEnabled(!inRoom);
    return inRoom;
}

void CharacterSelectionButton::SetButtonEnabled(bool isEnabled) {
    if (view) view->gameObject()->SetActive(isEnabled);
    if (touchDetector) touchDetector->SetEnabled(isEnabled);
    gameObject()->SetActive(isEnabled);
}

void CharacterSelectionButton::SetCharacterInDock() {
    if (originalCharacter) originalCharacter->SetCharacterInSelectionBar();
}

// Expects originalCharacter to be set; both callers test it first.
void CharacterSelectionButton::Park() {
    Character* character = originalCharacter.get();
    if (!character->isCharacterInDock) {
        // A character parked from another room must leave that room's list, or it
        // would count as there while it sits, hidden, in this button.
        if (SceneController* scene = SceneController::instance())
            if (RoomController* room = scene->GetRoom(character->ActualRoomNumber)) room->OnCharacterLeft(character);
    }
    character->SetCharacterInSelectionBar();
}

void CharacterSelectionButton::AddCharacterToButton() {
    if (originalCharacter) Park();
    if (!view) return;
    // Set only after the view test, because it is the tween's completion that clears it, 0.4 s
    // later.
    animating = true;
    view->SetLocalPosition({0, 1, -0.4f});
    engine::Ref<CharacterSelectionButton> self(this);
    popTweener = Tweens::DOLocalMoveY(view.get(), posY, 0.4f)->SetEase(Ease::OutBack).OnComplete([self] {
        if (self) self->animating = false;
    });
}

void CharacterSelectionButton::Pop(float delay) {
    // A vertical move still running would go on writing the same local y as the new one.
    popTweener.Kill();
    if (originalCharacter)
        Park();
    else
        engine::Debug::LogWarning("Character Button doesn't have a Character reference");
    if (view) {
        view->SetLocalPosition({0, hiddenVerticalPosition, -0.4f});
        popTweener = Tweens::DOLocalMoveY(view.get(), posY, 0.5f)->SetDelay(delay).SetEase(Ease::OutQuint);
    }
    // The view has just been put at x 0, so its sideways place must be applied again. Passing true
    // does that even if visibleOnScreen already matches, and without a slide.
    CheckEdgePosition(true);
}

void CharacterSelectionButton::GoDown() {
    popTweener.Kill();
    if (view) popTweener = Tweens::DOLocalMoveY(view.get(), hiddenVerticalPosition, 0.5f)->SetEase(Ease::OutExpo);
}

// Measures x in the space of the dock, two parents up, so a shift of the group between them
// counts; without a dock the local x is used. Unless isStart is set, it acts only when
// visibleOnScreen has to change, so repeated calls do not restart the slide. Exactly at the margin
// nothing changes.
void CharacterSelectionButton::CheckEdgePosition(bool isStart) {
    engine::Transform* group = transform()->parent();
    engine::Transform* dock = group ? group->parent() : nullptr;
    float x = dock ? dock->InverseTransformPoint(transform()->position()).x : transform()->localPosition().x;
    constexpr float margin = CharacterSelectionDock::visibleCharacterMargin;
    if (x > margin) {
        if (visibleOnScreen || isStart) GoToEdge(+1, !isStart);
    } else if (x < -margin) {
        if (visibleOnScreen || isStart) GoToEdge(-1, !isStart);
    } else if (std::fabs(x) < margin) {
        if (!visibleOnScreen || isStart) GoToCenter(!isStart);
    }
}

void CharacterSelectionButton::GoToEdge(int direction, bool useTransition) {
    edgeTweener.Kill();
    visibleOnScreen = false;
    edge = direction;
    // Only the view shifts, to -EdgeOffset for direction -1. The button's own transform, which
    // CheckEdgePosition measures, stays where it is, so the shift cannot affect the next check.
    MoveViewX(static_cast<float>(direction) * EdgeOffset, useTransition);
}

void CharacterSelectionButton::GoToCenter(bool useTransition) {
    edgeTweener.Kill();
    visibleOnScreen = true;
    edge = 0;
    MoveViewX(0, useTransition);
}

void CharacterSelectionButton::MoveViewX(float x, bool useTransition) {
    if (!view) return;
    if (useTransition) {
        edgeTweener = Tweens::DOLocalMoveX(view.get(), x, 0.5f)->SetEase(Ease::OutExpo);
    } else {
        // The current y and z are kept, so a view that Pop has just lowered stays at its hidden
        // height until its rise begins.
        engine::Vector3 p = view->localPosition();
        view->SetLocalPosition({x, p.y, p.z});
    }
}
