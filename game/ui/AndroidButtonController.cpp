/*
 * Polls the back key each frame and turns one press into at most one step: nothing while a load or
 * the curtain runs, otherwise closing the popup on screen, otherwise a move decided by the game
 * state. From the title, that move opens the shared info window as a quit dialog whose confirming
 * button goes through the child lock. The dialog's title is remembered so that a language change
 * can tell whether the shared window still shows this dialog, and only then rewrites its labels.
 */
#include "game/ui/AndroidButtonController.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/flow/GameManager.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/ChildLock.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/UIController.h"
#include "kit/LanguageKit.h"

namespace {

// An unset text collection gives an empty string, so a dialog with a missing text is still
// offered.
std::string TextOf(const AndroidButtonController::Texts& texts) { return texts ? texts->localizedText() : std::string(); }

} // namespace

void AndroidButtonController::Fields(engine::FieldTable<AndroidButtonController>& t) {
    t.Field("quitGameTitle", &AndroidButtonController::quitGameTitle);
    t.Field("quitGameQuestion", &AndroidButtonController::quitGameQuestion);
    t.Field("quitGameAffirmative", &AndroidButtonController::quitGameAffirmative);
    t.Field("quitGameNegative", &AndroidButtonController::quitGameNegative);
}

void AndroidButtonController::Start() {
    if (auto* kit = BramwickKit::LanguageKit::Current())
        kit->onLanguagePreferenceChanged.Subscribe(this, [this](BramwickKit::SupportedLanguage) { FollowLanguage(); });
}

void AndroidButtonController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void AndroidButtonController::OnBackKey() {
    UIController* ui = UIController::instance();
    // Checked before the popup, so a press during loading does not close a popup either.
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

void AndroidButtonController::OfferToQuit() {
    UIController* ui = UIController::instance();
    if (!ui || !ui->infoTextWindow) return;
    shownTitle = TextOf(quitGameTitle);
    // The button with the negative label gets an empty callback; the affirmative one calls
    // ChildLock::Quit, which may open the parental gate instead of quitting at once.
    ui->infoTextWindow->Show(shownTitle, TextOf(quitGameQuestion), TextOf(quitGameNegative), {},
                             TextOf(quitGameAffirmative), [] { ChildLock::Quit(); });
}

void AndroidButtonController::FollowLanguage() {
    UIController* ui = UIController::instance();
    InfoWindow* window = ui ? ui->infoTextWindow.get() : nullptr;
    // Only while the window still holds this dialog, not another message.
    if (!window || !window->titleLabel || window->titleLabel->text != shownTitle)
        return;
    // Remembered anew along with the label, so a second language change still recognises the
    // dialog.
    shownTitle = TextOf(quitGameTitle);
    window->titleLabel->text = shownTitle;
    if (window->infoLabel) window->infoLabel->text = TextOf(quitGameQuestion);
    if (window->neutralButtonLabel) window->neutralButtonLabel->text = TextOf(quitGameNegative);
    if (window->positiveButtonLabel) window->positiveButtonLabel->text = TextOf(quitGameAffirmative);
}
