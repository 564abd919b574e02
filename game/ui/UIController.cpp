#include "game/ui/UIController.h"

#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/math/MathPrint.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/ui/BramwickCurtain.h"

void UIController::Fields(engine::FieldTable<UIController>& t) {
    t.State("isLoadingScence", &UIController::isLoadingScence);
    t.Field("curtain", &UIController::curtain);
    t.Field("btnGroup", &UIController::btnGroup);
    t.Field("debugUIController", &UIController::debugUIController);
    t.State("isShowingGameTitleForFirstTime", &UIController::showingGameTitleForFirstTime);
}

void UIController::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void UIController::Start() {
    if (GameManager* manager = GameManager::instance())
        manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
    engine::PlayerPrefs::SetInt("LastPopupShowed", 0);
}

void UIController::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager || manager->gameState() != GameState::GameTitle) return;
    if (!showingGameTitleForFirstTime) return;
    showingGameTitleForFirstTime = false;
    engine::PlayerPrefs::SetInt("LastPopupShowed", 0);
    StartCoroutine(StartUpSequence());
}

engine::Routine UIController::StartUpSequence() {
    co_await engine::WaitForSeconds{StartUpCurtainDelay};
    if (curtain) {
        std::ostringstream where;
        where << "Curtain position: " << curtain->transform()->position();
        engine::Debug::Log(where.str());
        curtain->HideWithDelay();
    }
    co_await engine::WaitForSeconds{StartUpButtonsDelay};
    if (btnGroup) btnGroup->SetActive(true);
}
