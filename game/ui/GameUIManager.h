#pragma once
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kit/Singleton.h"

/// The play scene's overlay: the home button back to the menu, the two room
/// arrows, the black bars of the introduction, the settings button and the
/// minigame buttons. The arrows lock for the length of a room change, so
/// taps cannot queue changes.
class GameUIManager : public Singleton<GameUIManager> {
public:
    static void Fields(engine::FieldTable<GameUIManager>& t);

    static constexpr float RoomChangeLockSeconds = 1.0f;
    static constexpr float IntroBarsSeconds = 0.5f;
    static constexpr int LastRoom = 5; ///< the right arrow stops here

    engine::Ref<engine::GameObject> MenuButton;  ///< the home button
    engine::Ref<engine::GameObject> LeftArrow;   ///< usable while its image is enabled
    engine::Ref<engine::GameObject> RightArrow;
    engine::Ref<engine::GameObject> GameTitleGroup; ///< hidden when created
    engine::Ref<engine::GameObject> GameIntroGroup; ///< holds the two bars
    engine::Ref<engine::Transform> GameIntroLowerBar; ///< hidden by a y scale of 0
    engine::Ref<engine::Transform> GameIntroUpperBar;

    void Awake() override;
    void Start() override;

    /// -1 left, +1 right; ignored while a change is under way.
    void OnTapChangeRoomButton(int direction);
    void OnTapLeftArrow() { OnTapChangeRoomButton(-1); }
    void OnTapRightArrow() { OnTapChangeRoomButton(1); }
    void OnTapOnPlayButton();
    void OnTapOnHomeButton();
    void OnTapOnParentalControlButton();
    void OntapMinigame(const std::string& sceneName);
    /// The arrows' images for the current room: no left in room 0, no right in the last.
    void SetDirectionArrows();
    /// Play is on: the arrows and the home button show.
    void HideGameTitle();
    void ShowGameIntroBars();
    /// Closes the bars; when closed, the game starts for real (Playing).
    void HideGameIntroBars();

    bool isFirstTimeValue() const { return isFirstTime; }
    bool isMovingRoomsValue() const { return isMovingRooms; }

private:
    void OnGameStateChanged();
    void LeaveFor(const std::string& sceneName);

    bool isFirstTime = true;
    bool isMovingRooms = false;
};
