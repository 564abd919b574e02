/*
 * Listens to the game manager's state changes and decides when the title card appears. The first
 * title state goes to the introduction; a later one only sets titleWanted, and Update then shows
 * the card if the title state still holds and no load or curtain is in the way. Playing, Intro and
 * Paused withdraw the request.
 */
#include "game/flow/GameDelegate.h"

#include "engine/core/FieldCodec.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/flow/GameManager.h"
#include "game/flow/Introduction.h"
#include "game/rooms/SceneController.h"
#include "game/ui/GameTitleController.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UiSound.h"

void GameDelegate::Fields(engine::FieldTable<GameDelegate>& t) {
    t.Field("CharacterSelectionDock", &GameDelegate::CharacterSelectionDock);
    t.Field("FakePlayGroundView", &GameDelegate::FakePlayGroundView);
    t.Field("GameTitle", &GameDelegate::GameTitle);
    t.State("isFirstTime", &GameDelegate::isFirstTime);
    t.State("introduction", &GameDelegate::introduction);
    t.Method("PlayGame", &GameDelegate::PlayGame);
}

void GameDelegate::Start() {
    GameManager* manager = GameManager::instance();
    if (manager) manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
    HideTitle();
    introduction = GetComponent<::Introduction>();
    // Catches up with a state set before the subscription above. The introduction has to be looked
    // up by now, because this call may already need it.
    if (manager) OnGameStateChanged();
}

void GameDelegate::HideTitle() {
    if (GameTitle) GameTitle->gameObject()->SetActive(false);
}

void GameDelegate::OnGameStateChanged() {
    const GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
    case GameState::Playing:
        titleWanted = false;
        HideTitle();
        if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameTitle();
        break;
    case GameState::GameTitle:
        HideTitle();
        // Without an introduction component isFirstTime stays true, and even the first title state
        // asks for the card.
        if (isFirstTime && introduction) {
            isFirstTime = false;
            introduction->ShowIntroduction();
        } else {
            // The back key's title: shown on the next frame unless a scene change took the state.
            titleWanted = true;
        }
        break;
    case GameState::Intro:
        titleWanted = false;
        HideTitle();
        break;
    case GameState::Paused:
        titleWanted = false;
        HideTitle();
        break;
    }
}

void GameDelegate::Update() {
    if (!titleWanted) return;
    // The request is used up before the checks, so a card held back by a load or a moving curtain
    // does not appear once that ends; it takes another title state.
    titleWanted = false;
    const GameManager* manager = GameManager::instance();
    if (!manager || manager->gameState() != GameState::GameTitle || !GameTitle) return;
    // The home button also sets the title state, then closes the curtain over the room.
    const UIController* ui = UIController::instance();
    if (ui && (ui->isLoadingScence || (ui->curtain && ui->curtain->isAnimating()))) return;
    GameTitle->Show();
}

void GameDelegate::PlayGame() { game::PlaySceneSfx(&SceneSound::GenericButton); }

void GameDelegate::OnGameStartedAfterIntroduction() {
    if (FakePlayGroundView) engine::Object::Destroy(FakePlayGroundView.get());
    if (CharacterSelectionDock) CharacterSelectionDock->OnRoomChanged();
    if (SceneController* scene = SceneController::instance()) scene->StartCountingTime();
}
