#include "game/menu/MenuSceneLoad.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"

namespace menu {

void SetMenuButtonsActive(bool active) {
    UIController* ui = UIController::instance();
    if (ui && ui->btnGroup) ui->btnGroup->SetActive(active);
}

void CloseCurtainForLoading() {
    UIController* ui = UIController::instance();
    if (ui && ui->curtain) ui->curtain->LoadingScene(true);
}

engine::Routine ActivateWhenReady(engine::AsyncOperationPtr load) {
    // Held back until this routine has seen 0.9: a load free to activate
    // could replace the scene that owns the routine before the state is set.
    load->allowSceneActivation = false;
    do {
        co_await engine::NextFrame{};
        if (load->progress() >= 0.9f) {
            load->allowSceneActivation = true;
            if (GameManager* manager = GameManager::instance()) manager->SetGameState(GameState::GameTitle);
        }
    } while (!load->isDone());
}

} // namespace menu
