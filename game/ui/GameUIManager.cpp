/*
 * Turns taps on the play scene's overlay into game states, room changes and scene loads, and shows
 * or hides the overlay's parts to match. Button handlers set the state on GameManager, whose
 * change event comes back through OnGameStateChanged. That handler clears isFirstTime once the
 * introduction or play has begun, which decides what the next play tap does. Room changes go to
 * SceneController behind a timed lock. The introduction ends in HideGameIntroBars, which moves on
 * to Playing only after its closing wait.
 */
#include "game/ui/GameUIManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/GameDelegate.h"
#include "game/flow/GameManager.h"
#include "game/rooms/SceneController.h"
#include "game/ui/UIController.h"
#include "game/ui/UiSound.h"
#include "services/ads/AdManager.h"

using engine::Tweens;

namespace {

void SetState(GameState state) {
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(state);
}

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

/// The arrow's own image says whether it can be used; its icon goes with it,
/// so a closed way shows nothing at all.
void SetImagesEnabled(engine::GameObject* go, bool enabled) {
    // Works down the whole hierarchy and switches images only, so the objects stay active; an
    // object without an image is passed over but its children are still visited.
    if (auto* image = go->GetComponent<engine::ui::Image>()) image->SetEnabled(enabled);
    for (engine::Transform* child : go->transform()->children()) SetImagesEnabled(child->gameObject(), enabled);
}

void SetImageEnabled(const engine::Ref<engine::GameObject>& arrow, bool enabled) {
    if (arrow) SetImagesEnabled(arrow.get(), enabled);
}

// Only y differs from 1, so a bar opens and closes vertically while keeping its width. The handle
// is returned so that a caller can attach a completion callback.
engine::TweenHandle ScaleBar(engine::Transform* bar, float y) {
    return Tweens::DOScale(bar, engine::Vector3{1.0f, y, 1.0f}, GameUIManager::IntroBarsSeconds)
        .SetEase(engine::Ease::InOutQuint);
}

} // namespace

void GameUIManager::Fields(engine::FieldTable<GameUIManager>& t) {
    t.Field("MenuButton", &GameUIManager::MenuButton);
    t.Field("LeftArrow", &GameUIManager::LeftArrow);
    t.Field("RightArrow", &GameUIManager::RightArrow);
    t.Field("GameTitleGroup", &GameUIManager::GameTitleGroup);
    t.Field("GameIntroGroup", &GameUIManager::GameIntroGroup);
    t.Field("GameIntroLowerBar", &GameUIManager::GameIntroLowerBar);
    t.Field("GameIntroUpperBar", &GameUIManager::GameIntroUpperBar);
    t.State("isFirstTime", &GameUIManager::isFirstTime);
    t.State("isMovingRooms", &GameUIManager::isMovingRooms);
    t.Method("OnTapLeftArrow", &GameUIManager::OnTapLeftArrow);
    t.Method("OnTapRightArrow", &GameUIManager::OnTapRightArrow);
    t.Method("OnTapOnPlayButton", &GameUIManager::OnTapOnPlayButton);
    t.Method("OnTapOnHomeButton", &GameUIManager::OnTapOnHomeButton);
    t.Method("OnTapOnParentalControlButton", &GameUIManager::OnTapOnParentalControlButton);
}

void GameUIManager::Awake() {
    Show(MenuButton, true);
    Show(GameTitleGroup, false);
    Show(GameIntroGroup, false);
}

void GameUIManager::Start() {
    if (GameManager* manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
        // Run once by hand, so the state already in force when this starts is applied without
        // waiting for a change.
        OnGameStateChanged();
    }
}

void GameUIManager::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
    // From here on a tap on play goes straight to Playing instead of starting the introduction
    // again.
    case GameState::Intro: isFirstTime = false; break;
    case GameState::GameTitle: Show(MenuButton, true); break;
    case GameState::Playing:
        // The visit's introduction ran from the menu's title state: a later
        // play button only returns to play.
        isFirstTime = false;
        Show(MenuButton, true);
        break;
    case GameState::Paused: break;
    }
}

void GameUIManager::OnTapChangeRoomButton(int direction) {
    // Taps during the lock are dropped, not remembered: a second tap 0.4 seconds after the first
    // does nothing, while one after 1.1 seconds changes rooms again.
    if (isMovingRooms) return;
    isMovingRooms = true;
    game::PlaySceneSfx(&SceneSound::ChangeRoom);
    // The callback runs a second later, when this object may be gone, so it holds a Ref and tests
    // it before touching the flag.
    engine::Ref<GameUIManager> self(this);
    Tweens::Sequence()
        .AppendInterval(RoomChangeLockSeconds)
        .AppendCallback([self] {
            if (self) self->isMovingRooms = false;
        })
        .SetTarget(this);
    if (SceneController* scene = SceneController::instance()) scene->ChangeRoom(direction);
    SetDirectionArrows();
}

// In room 0 the left images go off and in room 5 the right ones do; rooms 1 to 4 show both.
// Without a scene controller the room counts as 0.
void GameUIManager::SetDirectionArrows() {
    const SceneController* scene = SceneController::instance();
    const int room = scene ? scene->GetActualRoomNumber() : 0;
    SetImageEnabled(LeftArrow, room != 0);
    SetImageEnabled(RightArrow, room != LastRoom);
}

void GameUIManager::HideGameTitle() {
    // The arrows come with play; their images say which way is open.
    Show(LeftArrow, true);
    Show(RightArrow, true);
    SetDirectionArrows();
    Show(MenuButton, true);
}

void GameUIManager::OnTapOnPlayButton() {
    // The first tap leads to the introduction and returns before the button sound; later taps play
    // the sound and go to Playing.
    if (isFirstTime) {
        SetState(GameState::Intro);
        return;
    }
    game::PlaySceneSfx(&SceneSound::GenericButton);
    SetState(GameState::Playing);
}

// The shared way out of the play scene. The state is set back to the title and the instruments are
// switched off before the load is requested, while the current scene's controller can still be
// reached.
void GameUIManager::LeaveFor(const std::string& sceneName) {
    game::PlaySceneSfx(&SceneSound::CloseWindow);
    SetState(GameState::GameTitle);
    if (SceneController* scene = SceneController::instance()) scene->SetInstrumentsActive(false);
    if (GameManager* manager = GameManager::instance()) manager->LoadScene(sceneName);
}

void GameUIManager::OnTapOnHomeButton() { LeaveFor("Menu"); }

void GameUIManager::OntapMinigame(const std::string& sceneName) {
    // The scene load is requested first, so the minigame still opens when there is no ad manager.
    LeaveFor(sceneName);
    if (services::AdManager* ads = services::AdManager::Instance())
        ads->ShowAd(services::AdType::Interstitial, "load_minigame");
}

void GameUIManager::OnTapOnParentalControlButton() {
    if (UIController* ui = UIController::instance()) ui->ShowParentalControl();
}

void GameUIManager::ShowGameIntroBars() {
    Show(GameIntroGroup, true);
    if (GameIntroLowerBar) ScaleBar(GameIntroLowerBar.get(), 1.0f);
    if (GameIntroUpperBar) ScaleBar(GameIntroUpperBar.get(), 1.0f);
}

void GameUIManager::HideGameIntroBars() {
    engine::Ref<GameUIManager> self(this);
    // Order matters here: the delegate hears that the introduction is over and the bars' group is
    // hidden before the state becomes Playing, so listeners to that change find both done.
    auto gameStarted = [self] {
        if (!self) return;
        if (GameDelegate* delegate = GameDelegate::instance()) delegate->OnGameStartedAfterIntroduction();
        Show(self->GameIntroGroup, false);
        SetState(GameState::Playing);
    };
    if (GameIntroUpperBar) ScaleBar(GameIntroUpperBar.get(), 0.0f);
    // Both bars take the same time, so the callback hangs on the lower one alone and the game is
    // started once, not once per bar.
    if (GameIntroLowerBar) {
        ScaleBar(GameIntroLowerBar.get(), 0.0f).OnComplete(gameStarted);
    } else {
        // Without the bar the game must still start, after the same wait.
        Tweens::Sequence().AppendInterval(IntroBarsSeconds).AppendCallback(gameStarted).SetTarget(this);
    }
}
