/*
 * Hands the return to the GameManager, title state first and then the menu scene. The orientation
 * comes before the manager check, so the screen turns even when there is no manager.
 */
#include "game/menu/BackToMenu.h"

#include "engine/core/FieldCodec.h"
#include "engine/platform/Screen.h"
#include "game/flow/GameManager.h"

void BackToMenu::Fields(engine::FieldTable<BackToMenu>& t) {
    t.Field("isLeft", &BackToMenu::isLeft);
    t.Method("GotoMenu", &BackToMenu::GotoMenu);
}

void BackToMenu::GotoMenu() {
    if (isLeft) engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    manager->SetGameState(GameState::GameTitle);
    manager->LoadScene(MenuSceneName);
}
