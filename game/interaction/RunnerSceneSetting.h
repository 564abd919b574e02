#pragma once

namespace game {

/// The runner setting `scene=<name>`: loads that scene of the build list
/// additively once the first scene is there (at once when set mid-run), so a
/// script can play in a room the build does not open, such as TestRoom.
void RegisterRunnerSceneSetting();

} // namespace game
