/*
 * Sets up the menu on Start and loads scenes by name for its buttons. InScene restores the shared
 * buttons, the orientation and the popup; Minigame starts a coroutine that closes the curtain,
 * loads the scene and leaves its activation to ActivateWhenReady.
 */
#include "game/menu/Menu.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/menu/MenuSceneLoad.h"
#include "game/menu/MenuToRoom.h"
#include "game/ui/UIController.h"

void Menu::Fields(engine::FieldTable<Menu>& t) { t.Field("menuToRoom", &Menu::menuToRoom); }

void Menu::Start() { InScene(); }

void Menu::InScene() {
    // Comes before the controller check because it does its own, as the orientation needs no
    // controller either.
    menu::SetMenuButtonsActive(true);
    engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
    UIController* ui = UIController::instance();
    if (!ui) {
        engine::Debug::Log("UIController Missing");
        return;
    }
    // The title state asks for the blur, but the menu is where the child
    // plays: only its popups blur it.
    ui->HideBlur(true);
    engine::Debug::Log("Flag Check 2");
    // With nothing stored yet the popup's turn is 0. The key is read here, not advanced.
    ui->ShowStartPopup(engine::PlayerPrefs::GetInt(LastPopupShowedKey, 0));
}

void Menu::Minigame(const std::string& name) { StartCoroutine(LoadMinigame(name)); }

// The name is taken by value: the coroutine still needs it after its waits, when the caller's
// string may be gone.
engine::Routine Menu::LoadMinigame(std::string name) {
    co_await engine::WaitForSeconds{GameManager::CurtainSeconds};
    menu::SetMenuButtonsActive(false);
    menu::CloseCurtainForLoading();
    // The first wait passes before the curtain is told to close, this one while it closes, so the
    // load begins behind it.
    co_await engine::WaitForSeconds{GameManager::CurtainSeconds};
    const engine::AsyncOperationPtr load = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
    if (!load) co_return;
    co_await menu::ActivateWhenReady(load);
}
