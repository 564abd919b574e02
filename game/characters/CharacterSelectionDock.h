#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Character;
class CharacterSelectionButton;
class CharacterSelectionDockSlider;

/// The strip at the bottom of the play screen that parks every character not
/// in the room the camera shows, each in its own button. A finger scrolls the
/// row sideways; pulling a character up out of its button lets it into the
/// room and hands the same finger to it as an ordinary drag.
class CharacterSelectionDock : public engine::Component {
public:
    static void Fields(engine::FieldTable<CharacterSelectionDock>& t);

    static constexpr float visibleCharacterMargin = 1.7f; ///< half width of the visible row, dock units
    static constexpr float spaceBetweenCharacters = 0.7f; ///< between neighbouring buttons, dock units
    static constexpr int VisibleButtons = 5;
    static constexpr float PullPixels = 100.0f;      ///< finger rise above its press that pulls the character out
    static constexpr float CancelPullDistance = 1.1f; ///< sideways finger travel that makes the gesture a scroll
    static constexpr float AnchorDepth = 5.5f;       ///< distance of the strip in front of the camera
    static constexpr const char* CustomCharacterData = "C/Character/CharacterClothData";
    static constexpr const char* CustomCharacterTemplate = "C/Character/CustomCharacter";

    engine::Ref<engine::Transform> charactersGroup; ///< parent of every button; scrolling moves its local x
    engine::Ref<CharacterSelectionDockSlider> slider;
    engine::Ref<engine::Transform> dockButton;      ///< the slider's handle, at the right end of the screen
    engine::Ref<engine::Transform> bottomRightAnchor;
    engine::Ref<engine::Transform> bottomAnchor;
    engine::Ref<engine::GameObject> leftCharacterArrow;  ///< shown while buttons are hidden on the left
    engine::Ref<engine::GameObject> rightCharacterArrow; ///< shown while buttons are hidden on the right
    std::vector<engine::Ref<CharacterSelectionButton>> characterSelectionButtons; ///< each button adds itself
    engine::Ref<engine::GameObject> buttonTemplate; ///< cloned for saved customized characters

    void Start() override;

    /// The slider opened: the buttons rise, their characters parked.
    void Show();
    /// The slider closed: the buttons go down.
    void Hide();
    void ShowCharacterSelectionDock();
    void HideCharacterSelectionDock();

    void OnDragBeginOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button);
    void OnDragOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button);
    void OnDragEndOnButton(engine::PointerEventData& eventData, CharacterSelectionButton* button);

    /// Parks `character` in its button and inserts the button next to where
    /// the character is: `direction` +1 after the visible buttons on its left,
    /// −1 before those on its right, anything else first.
    void AddCharacterToDock(Character* character, int direction);
    /// Snaps the row to a slot `delta` slots from the nearest one, inside the scroll bounds.
    void SetCharactersGroupInPosition(float delta, bool useTransition);
    void OnRoomChanged() {}

    /// The buttons shown, in dock order.
    const std::vector<engine::Ref<CharacterSelectionButton>>& activeButtonsValue() const { return activeButtons; }
    float minScrollDistValue() const { return minScrollDist; }
    float maxScrollDistValue() const { return maxScrollDist; }
    /// Local x of a button at `positionInDock` in a row of `count`.
    static float ButtonX(int positionInDock, int count);

private:
    void CancelCharacterPull();
    void UpdateButtonsInEdge();
    void PullCharacterFromDock(engine::PointerEventData& eventData);
    void SetActiveButtons(bool useTransition);
    void UpdateActiveButtons();
    void ReorderButtons(float delta, bool useTransition);
    void SetArrows();
    void CalculateScrollBounds();
    void SpawnButton();
    engine::Vector3 FingerWorldPoint(const engine::PointerEventData& eventData) const;
    float DockLocalX(const engine::Vector3& world) const;
    bool Scrolls() const { return static_cast<int>(activeButtons.size()) > VisibleButtons; }

    std::vector<engine::Ref<CharacterSelectionButton>> activeButtons;
    engine::Ref<CharacterSelectionButton> actualButton;
    engine::Ref<Character> actualCharacter;
    engine::TweenHandle scrollTweener;
    engine::TweenHandle pullTweener;
    engine::Vector3 startingTouchPosition;
    engine::Vector3 deltaTouchPosition;
    engine::Vector3 lastTouchPosition;
    float minScrollDist = 0;
    float maxScrollDist = 0;
    float halfWidth = 0;
    bool canPullCharacter = false;
};
