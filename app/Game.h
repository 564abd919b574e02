#pragma once
#include <string>
#include <vector>

namespace playhouse {

/// Everything the game needs before its first frame: the component and asset
/// registries, the runner settings, the build list and the first scene.
class Game {
public:
    /// Registers the types and the settings; safe to call more than once.
    static void RegisterAll();
    /// Applies "key=value" settings (the --set arguments); false at the first bad one.
    static bool ApplySettings(const std::vector<std::string>& settings);
    /// Loads the build list and starts loading its first scene; the scene
    /// activates on the next frame. False when the build list does not load.
    static bool Start();
};

} // namespace playhouse
