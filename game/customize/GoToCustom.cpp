/*
 * Takes the player from the menu to another scene behind a closed curtain. A click plays a sound,
 * starts the load routine and posts an event; a direct call to start skips the sound and the
 * event. The `loading` flag spans the routine, so one load runs at a time.
 */
#include "game/customize/GoToCustom.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/customize/CharacterCustomize.h"
#include "game/flow/GameManager.h"
#include "game/menu/MenuSceneLoad.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

void GoToCustom::Fields(engine::FieldTable<GoToCustom>& t) {
    t.State("loading", &GoToCustom::loading);
    t.Method("Tap", &GoToCustom::Tap);
    t.Method("Go", &GoToCustom::Go);
}

void GoToCustom::OnPointerClick(engine::PointerEventData&) { Tap(); }

void GoToCustom::Tap() {
    // Checked here as well as in Go, so a repeated tap makes no sound and posts no event.
    if (loading) return;
    if (auto* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip(sounds->GenericButton.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    Go();
    CharacterCustomize::Post("go_to_custom");
}

void GoToCustom::Go() {
    // A second tap while the first is under way would start a second load.
    if (loading) return;
    loading = true;
    StartCoroutine(Load());
}

engine::Routine GoToCustom::Load() {
    co_await engine::WaitForSeconds{StepSeconds};
    menu::SetMenuButtonsActive(false);
    menu::CloseCurtainForLoading();
    // The wait gives the curtain a second to close before the load begins.
    co_await engine::WaitForSeconds{StepSeconds};
    const engine::AsyncOperationPtr load =
        engine::SceneManager::LoadSceneAsync(SceneName, engine::LoadSceneMode::Single);
    // On failure the menu stays, so each step above is undone and `loading` is cleared to let a
    // new tap try again. After a successful start it stays set.
    if (!load) {
        engine::Debug::LogError(std::string("GoToCustom: cannot load ") + SceneName);
        if (UIController* ui = UIController::instance(); ui && ui->curtain) ui->curtain->LoadingScene(false);
        menu::SetMenuButtonsActive(true);
        loading = false;
        co_return;
    }
    load->allowSceneActivation = false;
    do {
        co_await engine::NextFrame{};
        if (load->progress() >= 0.9f) {
            // Set before the load activates: this routine goes with the menu it replaces.
            load->allowSceneActivation = true;
            if (UIController* ui = UIController::instance(); ui && ui->curtain) ui->curtain->LoadingScene(false);
            if (GameManager* manager = GameManager::instance()) manager->SetGameState(GameState::GameTitle);
        }
    } while (!load->isDone());
}
