#pragma once

namespace game {

/// The game's components by the names scene files use, and the dump's
/// "gameState" read from the running GameManager.
void RegisterGameComponents();

} // namespace game
