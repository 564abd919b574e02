#include "game/rooms/RoomKeyShortcut.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/rooms/SceneController.h"

void RoomKeyShortcut::Update() {
    using engine::Input;
    using engine::KeyCode;
    const int delta = (Input::GetKeyDown(KeyCode::RightArrow) ? 1 : 0) - (Input::GetKeyDown(KeyCode::LeftArrow) ? 1 : 0);
    if (delta == 0) return;
    if (GameManager* manager = GameManager::instance(); manager && manager->gameState() == GameState::Paused) return;
    if (SceneController* scene = SceneController::instance()) scene->ChangeRoom(delta);
}
