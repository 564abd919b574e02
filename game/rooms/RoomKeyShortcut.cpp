/*
 * Turns a press of the left or right arrow key into a move of one room, through the HUD if the
 * scene has one and otherwise straight through the scene controller.
 */
#include "game/rooms/RoomKeyShortcut.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/rooms/SceneController.h"
#include "game/ui/GameUIManager.h"

void RoomKeyShortcut::Update() {
    using engine::Input;
    using engine::KeyCode;
    // Both keys pressed in the same frame cancel out: 1 - 1 = 0.
    const int delta = (Input::GetKeyDown(KeyCode::RightArrow) ? 1 : 0) - (Input::GetKeyDown(KeyCode::LeftArrow) ? 1 : 0);
    if (delta == 0) return;
    // ChangeRoom holds the game in Paused until the camera arrives, so a press during the slide is
    // dropped.
    if (GameManager* manager = GameManager::instance(); manager && manager->gameState() == GameState::Paused) return;
    // With the HUD the keys act as its arrows: the same lock, sound and arrow images.
    if (GameUIManager* hud = engine::World::Current().FindObjectOfType<GameUIManager>()) {
        hud->OnTapChangeRoomButton(delta);
        return;
    }
    if (SceneController* scene = SceneController::instance()) scene->ChangeRoom(delta);
}
