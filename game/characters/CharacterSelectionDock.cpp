/*
 * Keeps a row of buttons for characters outside the current room, scrolls it under a finger, and
 * lets a character be pulled into the room or parked again. The order lives in activeButtons,
 * where a button's positionInDock has to match its index; ReorderButtons turns those numbers into
 * x positions and then has SetCharactersGroupInPosition scroll the shared parent. A gesture starts
 * in OnDragBeginOnButton, passes through OnDragOnButton, and finishes in PullCharacterFromDock or
 * OnDragEndOnButton. Throughout it, actualButton names the button that owns the gesture, and drag
 * events from other buttons are ignored.
 */
#include "game/characters/CharacterSelectionDock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/customize/CharacterData.h"
#include "game/customize/PartCharacter.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/props/EffectsController.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "services/ads/AdManager.h"
#include "services/config/GameConfig.h"

using engine::Ease;
using engine::Mathf;
using engine::Tweens;
using engine::Vector3;

void CharacterSelectionDock::Fields(engine::FieldTable<CharacterSelectionDock>& t) {
    using D = CharacterSelectionDock;
    t.Field("charactersGroup", &D::charactersGroup);
    t.Field("slider", &D::slider);
    t.Field("dockButton", &D::dockButton);
    t.Field("bottomRightAnchor", &D::bottomRightAnchor);
    t.Field("bottomAnchor", &D::bottomAnchor);
    t.Field("leftCharacterArrow", &D::leftCharacterArrow);
    t.Field("rightCharacterArrow", &D::rightCharacterArrow);
    t.Field("characterSelectionButtons", &D::characterSelectionButtons);
    t.State("activeButtons", &D::activeButtons);
    t.State("actualButton", &D::actualButton);
    t.State("actualCharacter", &D::actualCharacter);
    t.State("startingTouchPosition", &D::startingTouchPosition);
    t.State("deltaTouchPosition", &D::deltaTouchPosition);
    t.State("lastTouchPosition", &D::lastTouchPosition);
    t.State("minScrollDist", &D::minScrollDist);
    t.State("maxScrollDist", &D::maxScrollDist);
    t.State("halfWidth", &D::halfWidth);
    t.State("canPullCharacter", &D::canPullCharacter);
    t.Field("buttonTemplate", &D::buttonTemplate);
}

void CharacterSelectionDock::Start() {
    SetActiveButtons(true);
    SpawnButton();
    engine::Camera* camera = engine::Camera::main();
    if (camera && bottomRightAnchor) {
        // The anchor has to be moved to the screen corner before halfWidth is read from it. With a
        // halfWidth of 5 the dock button below lands at x 4.5. Without a camera or this anchor,
        // halfWidth keeps the value it had.
        bottomRightAnchor->SetPosition(camera->ViewportToWorldPoint({1, 0, AnchorDepth}));
        halfWidth = bottomRightAnchor->localPosition().x;
    }
    if (bottomAnchor)
        bottomAnchor->SetLocalPosition(
            {0, bottomRightAnchor ? bottomRightAnchor->localPosition().y : 0.0f, AnchorDepth});
    if (dockButton) dockButton->SetLocalPosition({halfWidth - 0.5f, -0.07f, 0});
}

// Showing and hiding ----------------------------------------------------------

void CharacterSelectionDock::Show() {
    engine::Debug::Log("Show Character Selection Dock");
    SetActiveButtons(false);
    for (auto& button : activeButtons)
        if (button) button->Pop(0);
    // Placing the row without a transition does not run UpdateButtonsInEdge, so the arrows are
    // refreshed here.
    SetArrows();
}

void CharacterSelectionDock::Hide() {
    engine::Debug::Log("Hide Character Selection Dock");
    for (auto& button : activeButtons)
        if (button) button->GoDown();
    if (services::GameConfig::ShowAdsDock)
        if (services::AdManager* ads = services::AdManager::Instance())
            ads->ShowAd(services::AdType::Interstitial, "dock");
}

void CharacterSelectionDock::ShowCharacterSelectionDock() {
    SetActiveButtons(true);
    for (auto& button : activeButtons)
        if (button) button->Pop(0);
    if (charactersGroup) {
        Vector3 p = charactersGroup->localPosition();
        charactersGroup->SetLocalPosition({0, p.y, p.z});
    }
}

// Lowers the views as Hide does, but without requesting an ad.
void CharacterSelectionDock::HideCharacterSelectionDock() {
    for (auto& button : activeButtons)
        if (button) button->GoDown();
}

// The row ---------------------------------------------------------------------

float CharacterSelectionDock::ButtonX(int positionInDock, int count) {
    // The floor puts a whole number of slots left of zero. Five buttons run from -2 to 2 spacings,
    // centred; four run from -2 to 1, half a spacing off centre, which
    // SetCharactersGroupInPosition makes up for when the row does not scroll.
    return -std::floor(static_cast<float>(count) * 0.5f) * spaceBetweenCharacters +
           static_cast<float>(positionInDock) * spaceBetweenCharacters;
}

// Rebuilds the row from characterSelectionButtons in reverse, so the last button listed there gets
// slot 0. An order produced by AddCharacterToDock lives only in activeButtons and is therefore
// replaced at the next rebuild.
void CharacterSelectionDock::UpdateActiveButtons() {
    activeButtons.clear();
    for (auto& button : characterSelectionButtons)
        if (button && !button->CheckIfCharacterIsInActualRoom()) activeButtons.push_back(button);
    std::reverse(activeButtons.begin(), activeButtons.end());
    for (size_t i = 0; i < activeButtons.size(); ++i) activeButtons[i]->positionInDock = static_cast<std::int32_t>(i);
}

void CharacterSelectionDock::SetActiveButtons(bool useTransition) {
    UpdateActiveButtons();
    // The rebuild has just left out null entries, so the buttons can be used unchecked.
    for (auto& button : activeButtons) button->SetButtonEnabled(true);
    ReorderButtons(0, useTransition);
}

void CharacterSelectionDock::ReorderButtons(float delta, bool useTransition) {
    int count = static_cast<int>(activeButtons.size());
    for (auto& button : activeButtons) {
        if (!button) continue;
        float x = ButtonX(button->positionInDock, count);
        // A button whose view is animating is placed at once even when a transition was asked for.
        // That branch also resets its local y and z to 0, while the tween touches x alone.
        if (useTransition && !button->isAnimating())
            Tweens::DOLocalMoveX(button->transform(), x, 0.5f)->SetEase(Ease::OutExpo);
        else
            button->transform()->SetLocalPosition({x, 0, 0});
    }
    SetCharactersGroupInPosition(delta, useTransition);
}

void CharacterSelectionDock::CalculateScrollBounds() {
    if (Scrolls()) {
        // Floor and ceil share out an odd surplus. With three buttons more than VisibleButtons,
        // hidden is 1.5 and the group may move from -1 to +2 spacings; the extra step is on the
        // positive side because ButtonX places an even row half a spacing to the negative side.
        float hidden = static_cast<float>(activeButtons.size() - VisibleButtons) * 0.5f;
        minScrollDist = std::floor(hidden) * -spaceBetweenCharacters;
        maxScrollDist = spaceBetweenCharacters * std::ceil(hidden);
    } else {
        minScrollDist = maxScrollDist = 0;
    }
}

// Settles the group on a whole slot, `delta` slots away from the nearest one. At x 1.3 spacings
// with delta 1, the slot is 1 and the target is 2 spacings, before clamping to the scroll bounds.
// The bounds are recalculated first because the number of active buttons may have changed.
void CharacterSelectionDock::SetCharactersGroupInPosition(float delta, bool useTransition) {
    scrollTweener.Kill();
    CalculateScrollBounds();
    if (!charactersGroup) return;
    Vector3 p = charactersGroup->localPosition();
    float slot = Mathf::Round(p.x / spaceBetweenCharacters);
    float target;
    if (!Scrolls())
        target = activeButtons.size() % 2 == 1 ? 0.0f : spaceBetweenCharacters * 0.5f;
    else
        target = Mathf::Clamp((slot + delta) * spaceBetweenCharacters, minScrollDist, maxScrollDist);
    if (!useTransition) {
        charactersGroup->SetLocalPosition({target, p.y, p.z});
        return;
    }
    engine::Ref<CharacterSelectionDock> self(this);
    // Buttons cross the visible edges while the group is still moving, so edges and arrows are
    // updated on each tween step and not just at the end.
    scrollTweener = Tweens::DOLocalMoveX(charactersGroup.get(), target, 0.5f)->SetEase(Ease::OutExpo).OnUpdate([self] {
        if (self) self->UpdateButtonsInEdge();
    });
}

void CharacterSelectionDock::UpdateButtonsInEdge() {
    for (auto& button : activeButtons)
        if (button) button->CheckEdgePosition(false);
    SetArrows();
}

void CharacterSelectionDock::SetArrows() {
    auto anyOnSide = [this](int side) {
        return std::any_of(activeButtons.begin(), activeButtons.end(),
                           [side](const auto& b) { return b && b->edgeSide() == side; });
    };
    // An arrow shows while at least one active button is pushed out to its side; an empty row
    // hides both.
    if (leftCharacterArrow) leftCharacterArrow->SetActive(anyOnSide(-1));
    if (rightCharacterArrow) rightCharacterArrow->SetActive(anyOnSide(+1));
}

void CharacterSelectionDock::SpawnButton() {
    auto* data = engine::Resources::Load<CharacterData>(CustomCharacterData);
    auto* characterTemplate = engine::Resources::Load<engine::GameObject>(CustomCharacterTemplate);
    // A missing buttonTemplate or charactersGroup skips the spawning without a message; only
    // absent outfit data or an absent character template is logged.
    if (data && buttonTemplate && charactersGroup && characterTemplate) {
        for (const CharacterClothData& slot : data->characterCloths) {
            if (!slot.m_hasData) continue;
            engine::GameObject* buttonObject = engine::Instantiate(buttonTemplate.get(), charactersGroup.get());
            buttonObject->SetName("ButtonCustom" + std::to_string(slot.m_index));
            buttonObject->SetActive(true);
            auto* button = buttonObject->GetComponent<CharacterSelectionButton>();
            // Each slot clones the same template, so a template that fails once would fail for the
            // rest too; the loop stops after removing the unusable clone.
            if (!button || !button->view) {
                engine::Debug::LogError("CharacterSelectionDock: buttonTemplate has no CharacterSelectionButton with a View");
                engine::Object::Destroy(buttonObject);
                break;
            }
            engine::GameObject* characterObject = engine::Instantiate(characterTemplate, button->view.get());
            characterObject->SetName("Custom" + std::to_string(slot.m_index));
            auto* character = characterObject->GetComponent<Character>();
            if (!character) {
                engine::Debug::LogError("CharacterSelectionDock: C/Character/CustomCharacter has no Character");
                engine::Object::Destroy(buttonObject);
                break;
            }
            if (auto* parts = characterObject->GetComponent<PartCharacter>())
                parts->WearCloth(slot.m_hairMesh, slot.m_hairMaterial, slot.m_shirtMesh, slot.m_sleeveL, slot.m_sleeveR,
                                 slot.m_shirtMaterial, slot.m_isDress, slot.m_shortMesh, slot.m_shortMaterial);
            // The link has to be set before the AddCharacterToDock call below, which looks for a
            // button by its originalCharacter.
            button->originalCharacter = character;
            character->selectionButton = button;
            if (CharacterPose* pose = character->CharacterPose()) pose->ShowEyesNormal();
            // The scene's CharacterSelection takes precedence and may be a different dock; this
            // one is the fallback.
            CharacterSelectionDock* dock = this;
            if (SceneController* scene = SceneController::instance())
                if (scene->CharacterSelection) dock = scene->CharacterSelection.get();
            dock->AddCharacterToDock(character, +1);
            character->SetCharacterInSelectionBar();
        }
    } else if (!data || !characterTemplate) {
        engine::Debug::LogWarning("CharacterSelectionDock: no saved outfits or no custom character template; "
                                  "no buttons for customized characters");
    }
    for (size_t i = 0; i < activeButtons.size(); ++i) activeButtons[i]->positionInDock = static_cast<std::int32_t>(i);
    ReorderButtons(0, true);
}

// Gestures --------------------------------------------------------------------

Vector3 CharacterSelectionDock::FingerWorldPoint(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    // ScreenToWorldPoint needs a depth. Using that of the dragged button makes finger movement
    // match the button's movement in world units; AnchorDepth serves when no button is held.
    float depth = actualButton ? camera->WorldToScreenPoint(actualButton->transform()->position()).z : AnchorDepth;
    return camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth});
}

float CharacterSelectionDock::DockLocalX(const Vector3& world) const {
    // Measured in the space of the group's parent, so scrolling the group does not move the
    // origin. Without a parent the world x is returned as it is.
    engine::Transform* dock = charactersGroup ? charactersGroup->parent() : nullptr;
    return dock ? dock->InverseTransformPoint(world).x : world.x;
}

void CharacterSelectionDock::OnDragBeginOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button) {
    CalculateScrollBounds();
    // A settling tween left running would go on moving the group against the finger.
    scrollTweener.Kill();
    // Set before FingerWorldPoint is called, since that takes its depth from actualButton; the
    // starting point then uses the held button's depth, as later points do.
    actualButton = button;
    actualCharacter = button ? button->originalCharacter : engine::Ref<Character>();
    startingTouchPosition = lastTouchPosition = FingerWorldPoint(eventData);
    canPullCharacter = true;
}

void CharacterSelectionDock::OnDragOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button) {
    if (button != actualButton.get()) return; // another finger's gesture: only the one that began counts
    Vector3 finger = FingerWorldPoint(eventData);
    deltaTouchPosition = finger - lastTouchPosition;
    lastTouchPosition = finger;
    if (Scrolls() && charactersGroup) {
        Vector3 p = charactersGroup->localPosition();
        float dx = deltaTouchPosition.x;
        // Past a bound, movement further out is cut to a fiftieth, so a finger step of 1 moves the
        // group 0.02. Movement back towards the bounds keeps its full size. OnDragEndOnButton
        // later brings the group back inside.
        if ((p.x > maxScrollDist && dx > 0) || (p.x < minScrollDist && dx < 0)) dx *= 0.02f;
        charactersGroup->SetLocalPosition({p.x + dx, p.y, p.z});
    }
    if (canPullCharacter) {
        float dy = deltaTouchPosition.y;
        engine::Transform* view = actualButton ? actualButton->view.get() : nullptr;
        if (view) {
            Vector3 v = view->localPosition();
            if ((v.y < actualButton->posY && dy < 0) || startingTouchPosition.y - dy < -PullPixels) dy *= 0.1f;
            view->SetLocalPosition({v.x, v.y + dy, v.z});
        }
        // The pull is judged by screen pixels since the press, not by the view's height, so the
        // damping above does not delay it.
        if (eventData.position.y - eventData.pressPosition.y > PullPixels) {
            PullCharacterFromDock(eventData);
            return; // the finger belongs to the character now
        }
        // Enough sideways travel, measured in world units, makes the gesture a pure scroll:
        // canPullCharacter stays false until another drag begins.
        if (std::fabs(finger.x - startingTouchPosition.x) > CancelPullDistance) CancelCharacterPull();
    }
    UpdateButtonsInEdge();
}

void CharacterSelectionDock::OnDragEndOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button) {
    if (button != actualButton.get()) return;
    // Needs actualButton to send the view back to its rest height, so it has to run before the
    // pointer is cleared below.
    CancelCharacterPull();
    float sideways = eventData.position.x - eventData.pressPosition.x;
    float delta = 0;
    // A short sideways move counts as a flick of one slot: -3 pixels, if under PullPixels, gives
    // -1, and a motionless release gives 0. A longer drag has already scrolled the group, so it
    // merely settles on the nearest slot.
    if (std::fabs(sideways) < PullPixels) delta = sideways < 0 ? -1.0f : (sideways > 0 ? 1.0f : 0.0f);
    actualButton = nullptr;
    SetCharactersGroupInPosition(delta, true);
}

void CharacterSelectionDock::CancelCharacterPull() {
    // Both a sideways drag and the end of the gesture call this; the flag keeps the second call
    // from restarting the return tween.
    if (!canPullCharacter) return;
    canPullCharacter = false;
    pullTweener.Kill();
    if (actualButton && actualButton->view)
        pullTweener = Tweens::DOLocalMoveY(actualButton->view.get(), actualButton->posY, 0.3f)->SetEase(Ease::OutBack);
}

void CharacterSelectionDock::PullCharacterFromDock(engine::PointerEventData& eventData) {
    canPullCharacter = false;
    // Both pointers are taken before actualButton is cleared. Clearing it ends the dock's part in
    // the gesture, so later drag events from this button no longer match, even if the early return
    // below is taken.
    CharacterSelectionButton* button = actualButton.get();
    Character* character = actualCharacter.get();
    actualButton = nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!button || !character || !camera) return;
    float cameraZ = camera->transform()->position().z;
    // The character's depth is held between 5.7 and 11.2 units beyond the camera's z; a camera at
    // z -10 gives -4.3 to 1.2.
    float minZ = cameraZ + 9.7f - 4.0f, maxZ = cameraZ + 9.7f + 1.5f;

    button->SetButtonEnabled(false);
    character->isCharacterInDock = false;
    character->gameObject()->SetActive(true);
    SceneController* scene = SceneController::instance();
    RoomController* room = scene ? scene->GetActualRoom() : nullptr;
    character->transform()->SetParent(room ? room->transform() : nullptr, true);
    character->OnCharacterPulledFromDock();
    character->SetTouchDetectorsState(true);
    Interactable* interactable = character->interactableValue();
    if (interactable && interactable->TouchCollider)
        InteractableDragAndDrop::TransferTouch(eventData, interactable->TouchCollider->gameObject());
    if (scene) character->MoveToNewRoom(scene->GetActualRoomNumber());

    // The distance along the finger's ray is that from the camera to a point 7 units above the
    // character, with z clamped. A character 7 below the camera and 10 straight ahead gives a
    // distance of 10. The point found on a slanted ray can have another z, hence the second clamp.
    Vector3 atDock = character->transform()->position();
    atDock.z = Mathf::Clamp(atDock.z, minZ, maxZ);
    atDock.y += 7;
    float distance = (atDock - camera->transform()->position()).magnitude();
    Vector3 underFinger =
        camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0}).GetPoint(distance);
    underFinger.z = Mathf::Clamp(underFinger.z, minZ, maxZ);
    character->transform()->SetPosition(underFinger);

    if (EffectsController* effects = EffectsController::instance())
        effects->ShowSmokeParticles({eventData.position.x, eventData.position.y, 0});
    if (CharacterPose* pose = character->CharacterPose()) {
        pose->ShowAnimation("Idle");
        pose->ShowEyesNormal();
    }
    character->SetReceiversState(true);
    if (interactable && interactable->BetweenInteractablesCollider)
        interactable->BetweenInteractablesCollider->SetEnabled(false);

    // Closes the gap so that positions match the indexes left after the erase: with slot 2 of five
    // pulled, 3 and 4 become 2 and 3. ReorderButtons relies on these numbers for the new x
    // positions.
    int pulledPosition = button->positionInDock;
    std::erase_if(activeButtons, [button](const auto& b) { return b.get() == button; });
    for (auto& other : characterSelectionButtons)
        if (other && other->positionInDock > pulledPosition) --other->positionInDock;
    ReorderButtons(0, true);
}

// Parking ---------------------------------------------------------------------

void CharacterSelectionDock::AddCharacterToDock(Character* character, int direction) {
    if (!character) return;
    // Read before the button parks the character, because parking moves it and the drop point
    // would be lost.
    float x = DockLocalX(character->transform()->position());
    auto found = std::find_if(characterSelectionButtons.begin(), characterSelectionButtons.end(),
                              [character](const auto& b) { return b && b->originalCharacter.get() == character; });
    if (found != characterSelectionButtons.end()) {
        CharacterSelectionButton* button = found->get();
        button->SetButtonEnabled(true);
        button->AddCharacterToButton();
        // Never listed twice; the rest keep their order.
        std::erase_if(activeButtons, [button](const auto& b) { return !b || b.get() == button; });
        for (size_t i = 0; i < activeButtons.size(); ++i) activeButtons[i]->positionInDock = static_cast<std::int32_t>(i);
        int index = 0;
        float delta = 0;
        if (!activeButtons.empty()) {
            if (direction == 1) {
                // Inserts after the highest-placed visible button to the left of the drop point.
                // If slots 1 and 2 are to its left, index is 3. As largest starts at 0, index is
                // at least 1 in a row that is not empty.
                int largest = 0;
                for (auto& b : activeButtons)
                    if (b->isVisibleOnScreen() && DockLocalX(b->transform()->position()) < x)
                        largest = std::max(largest, static_cast<int>(b->positionInDock));
                index = 1 + largest;
            } else if (direction == -1) {
                // The mirror case inserts before the lowest-placed visible button to the right:
                // with slots 2 and 3 there, index is 2. If none is to the right, the character
                // goes to the end.
                index = static_cast<int>(activeButtons.size());
                for (auto& b : activeButtons)
                    if (b->isVisibleOnScreen() && DockLocalX(b->transform()->position()) > x)
                        index = std::min(index, static_cast<int>(b->positionInDock));
            }
            // Makes room at index, so that after the insertion below each position equals its
            // index again.
            for (auto& b : activeButtons)
                if (b->positionInDock >= index) ++b->positionInDock;
            // The group scrolls one slot opposite to the insertion side, as far as the bounds
            // allow. An empty row keeps index and delta at 0.
            delta = static_cast<float>(-direction);
        }
        index = std::min(index, static_cast<int>(activeButtons.size()));
        button->positionInDock = index;
        activeButtons.insert(activeButtons.begin() + index, *found);
        ReorderButtons(delta, true);
    }
    // Reached even when no button belongs to the character, so the room is told in either case.
    if (SceneController* scene = SceneController::instance())
        if (RoomController* room = scene->GetActualRoom()) room->OnCharacterLeft(character);
}
