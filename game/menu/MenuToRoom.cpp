/*
 * Turns a tap into a room load. OnTap checks and sets the loading flag on the UIController, gives
 * its feedback and starts LoadRoom, which closes the curtain, waits, loads the play scene and
 * passes the load to ActivateWhenReady. The room number travels in the GameManager, because a
 * single-mode load replaces the scene this button belongs to.
 */
#include "game/menu/MenuToRoom.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/menu/MenuSceneLoad.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

void MenuToRoom::Fields(engine::FieldTable<MenuToRoom>& t) {
    t.Field("numRoom", &MenuToRoom::numRoom);
    t.Method("OnTap", &MenuToRoom::OnTap);
}

// Taken once, before a tap can change it; read during a squash, it would make a distorted scale
// the resting one.
void MenuToRoom::Awake() { restScale = transform()->localScale(); }

void MenuToRoom::OnPointerClick(engine::PointerEventData&) { OnTap(); }

void MenuToRoom::OnTap() {
    engine::Debug::Log("Click Room");
    UIController* ui = UIController::instance();
    // The flag sits on the shared controller, so a tap on one room button also blocks the others.
    if (ui && ui->isLoadingScence) {
        engine::Debug::Log("Flag Check");
        return;
    }
    // Without a UI controller there is no guard to set; the load still runs.
    if (ui) ui->isLoadingScence = true;
    engine::Debug::Log(">>>>>>> Calling load numRoom:" + std::to_string(numRoom));
    Squash();
    if (auto* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip(sounds->GenericButton.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    // Hidden as soon as the tap is accepted, before the curtain has closed; LoadRoom shows them
    // again if the load fails.
    menu::SetMenuButtonsActive(false);
    GameManager* manager = GameManager::instance();
    if (manager) manager->numRoom = numRoom;
    StartCoroutine(LoadRoom());
    if (manager) manager->SetGameState(GameState::GameTitle);
}

engine::Routine MenuToRoom::LoadRoom() {
    if (GameManager* manager = GameManager::instance()) manager->numRoom = numRoom;
    menu::CloseCurtainForLoading();
    // Gives the curtain time to close before the load begins.
    co_await engine::WaitForSeconds{GameManager::CurtainSeconds};
    const engine::AsyncOperationPtr load =
        engine::SceneManager::LoadSceneAsync(PlaySceneName, engine::LoadSceneMode::Single);
    if (!load) {
        // A missing play scene must not leave the child behind a closed curtain.
        engine::Debug::LogError(std::string("MenuToRoom: cannot load ") + PlaySceneName);
        // Reverses both steps of the tap that hid the menu: the curtain opens, then the buttons
        // come back.
        if (UIController* ui = UIController::instance(); ui && ui->curtain) ui->curtain->LoadingScene(false);
        menu::SetMenuButtonsActive(true);
        co_return;
    }
    co_await menu::ActivateWhenReady(load);
}

void MenuToRoom::Squash() {
    engine::Transform* t = transform();
    // Drops a squash still running and goes back to rest, so a repeated tap does not start from a
    // half-squashed scale.
    engine::Tweens::Kill(t);
    t->SetLocalScale(restScale);
    // Factors multiply the resting scale: a button resting at 2, 2, 1 goes to 2.24, 1.76, 1.
    const engine::Vector3 squashed{restScale.x * SquashScale.x, restScale.y * SquashScale.y, restScale.z * SquashScale.z};
    // The two halves run one after the other, 0.24 s in all, and OutBack overshoots slightly
    // before it settles at rest.
    engine::Tweens::Sequence()
        ->SetTarget(t)
        .Append(engine::Tweens::DOScale(t, squashed, SquashSeconds)->SetEase(engine::Ease::OutQuad))
        .Append(engine::Tweens::DOScale(t, restScale, SquashSeconds)->SetEase(engine::Ease::OutBack));
}
