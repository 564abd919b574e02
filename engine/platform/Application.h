#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

/// What the game asks of the device it runs on. On this desktop build every
/// answer is a setting the runner and tests control (RunnerSettings).
class Application {
public:
    static RuntimePlatform platform() { return currentPlatform; }
    static bool isMobilePlatform();
    static std::string version() { return currentVersion; }
    static SystemLanguage systemLanguage() { return language; }
    static NetworkReachability internetReachability() { return reachability; }

    /// Whether the app is in the foreground: the window has focus and is not
    /// minimised (the runner's `focus` setting headless).
    static bool isFocused() { return focused; }
    /// Raised with the new value when isFocused changes, in the current world.
    static Event<bool>& focusChanged();
    /// Repeating the current value raises nothing.
    static void SetFocus(bool value);

    /// Asks the loop to end after this frame (the window closes, a script
    /// stops); logged as "Application quit".
    static void Quit();
    static bool isQuitting() { return quitRequested; }
    /// Someone asked from outside the game to leave it (the window's close
    /// button, the system's quit). The game may hold the request with a
    /// guard, to ask a grown-up first; true when the request goes through
    /// (the caller then closes).
    static bool RequestQuit();
    /// The guard answers true when it holds the request; empty lets every request through.
    static void SetQuitGuard(std::function<bool()> holds) { quitGuard = std::move(holds); }
    /// The game wants the keyboard while fullscreen: the keys that would leave
    /// the fullscreen game go to the game (the window grabs the keyboard).
    static inline bool keyboardGrabInFullscreen = false;

    /// Frames per second the loop aims for; -1 leaves it to the platform.
    static inline int targetFrameRate = -1;

    /// Folder for everything the game writes (the runner's `dataDir`).
    static std::string persistentDataPath();
    /// The game's own `data/` folder; the same as streamingAssetsPath().
    static std::string dataPath();
    static std::string streamingAssetsPath() { return dataPath(); }

    /// Records the address in `<dataDir>/links.jsonl`; nothing is launched.
    /// Only http, https, mailto, market, itms-apps and fb addresses are accepted.
    static void OpenURL(std::string_view url);

    static void SetPlatform(RuntimePlatform value) { currentPlatform = value; }
    static void SetVersion(std::string value) { currentVersion = std::move(value); }
    static void SetSystemLanguage(SystemLanguage value) { language = value; }
    static void SetInternetReachability(NetworkReachability value) { reachability = value; }
    /// An empty path goes back to the default folder.
    static void SetDataDir(std::string path) { dataDir = std::move(path); }

    /// Every setting of Application, Screen and QualitySettings back to its default.
    static void ResetForTests();

private:
    static inline RuntimePlatform currentPlatform = RuntimePlatform::Android;
    static std::string currentVersion;
    static inline SystemLanguage language = SystemLanguage::English;
    static inline NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline bool focused = true;
    static inline bool quitRequested = false;
    static inline std::function<bool()> quitGuard;
    static inline std::string dataDir;  // empty: the default folder
    static inline std::string gameData; // found on first use
};

} // namespace engine
