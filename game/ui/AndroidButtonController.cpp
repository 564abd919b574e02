#include "game/ui/AndroidButtonController.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/flow/GameManager.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/UIController.h"

namespace {

std::string TextOf(const AndroidButtonController::Texts& texts) { return texts ? texts->localizedText() : std::string(); }

} // namespace

void AndroidButtonController::Fields(engine::FieldTable<AndroidButtonController>& t) {
    t.Field("quitGameTitle", &AndroidButtonController::quitGameTitle);
    t.Field("quitGameQuestion", &AndroidButtonController::quitGameQuestion);
    t.Field("quitGameAffirmative", &AndroidButtonController::quitGameAffirmative);
    t.Field("quitGameNegative", &AndroidButtonController::quitGameNegative);
}

void AndroidButtonController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void AndroidButtonController::OnBackKey() {
    UIController* ui = UIController::instance();
    if (ui && ui->loadingWindow && ui->loadingWindow->isLoading()) return;
    // A scene change is under way behind the curtain: a quit dialog opened
    // now would stay over the next scene.
    if (ui && (ui->isLoadingScence || (ui->curtain && ui->curtain->isAnimating()))) return;
    if (ui)
        if (PopupUIManagerWindowBase* popup = ui->actualPopup()) {
            popup->Close(true, 0.0f, false);
            return;
        }
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
    case GameState::Playing: manager->SetGameState(GameState::GameTitle); break;
    case GameState::GameTitle: OfferToQuit(); break;
    case GameState::Intro:
    case GameState::Paused: break;
    }
}

void AndroidButtonController::OfferToQuit() const {
    UIController* ui = UIController::instance();
    if (!ui || !ui->infoTextWindow) return;
    ui->infoTextWindow->Show(TextOf(quitGameTitle), TextOf(quitGameQuestion), TextOf(quitGameNegative), {},
                             TextOf(quitGameAffirmative), [] { engine::Application::Quit(); });
}
