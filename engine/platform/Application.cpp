/*
 * Answers the game's questions about its surroundings from static settings shared by the whole
 * process. The writable folder is worked out on each call while none is set, whereas the game's
 * data folder is searched for once and kept. An address has to pass UrlProblem before it is
 * recorded or handed to the browser. Quitting only sets a flag, which the loop has to read. A
 * focus change is stored first and then raised in the current world, if there is one.
 */
#include "engine/platform/Application.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/JsonLines.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

#ifndef PLAYHOUSE_SOURCE_DIR
#define PLAYHOUSE_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

// An unset variable and one set to nothing both come back empty, so callers test only for empty.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFolder(const fs::path& path) {
    // The error_code overload does not throw; a path that cannot be examined counts as no folder.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Only names the folder and creates nothing. With HOME=/home/a and no usable XDG_DATA_HOME the
// result is /home/a/.local/share/playhouse.
std::string DefaultDataDir() {
    // Relative XDG paths are to be ignored, so only an absolute one counts.
    if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "playhouse").string();
    if (const std::string home = Env("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / "playhouse").string();
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ((ec ? fs::path(".") : cwd) / "playhouse-data").string();
}

std::string FindGameData() {
    if (const std::string fromEnv = Env("PLAYHOUSE_DATA"); !fromEnv.empty()) {
        // An explicit setting wins even when it is wrong: the warning is logged and the search
        // does not fall through to another folder.
        if (!IsFolder(fromEnv)) Debug::LogWarning("PLAYHOUSE_DATA is not a folder: " + fromEnv);
        return fromEnv;
    }
    std::error_code ec;
    if (const fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec) {
        // Looks next to the executable's own folder: /opt/game/bin/run gives /opt/game/data,
        // wherever the program was started from.
        const fs::path beside = (exe.parent_path() / ".." / "data").lexically_normal();
        if (IsFolder(beside)) return beside.string();
    }
    if (const fs::path cwd = fs::current_path(ec); !ec && IsFolder(cwd / "data")) return (cwd / "data").string();
    return PLAYHOUSE_SOURCE_DIR "/data";
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

/// Lower case, without the colon; the whole address when it has none.
std::string SchemeOf(std::string_view url) {
    std::string scheme(url.substr(0, url.find(':')));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme;
}

/// Why the address is refused, or empty when it may be opened.
std::string_view UrlProblem(std::string_view url) {
    if (url.empty()) return "empty address";
    if (HasControlCharacter(url)) return "control character in address";
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "no scheme";
    const std::string scheme = SchemeOf(url);
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.starts_with("//") ? "" : "no host";
    // fb: a social app's own address; with no app to take it, it is only recorded.
    constexpr std::array<std::string_view, 4> Others{"mailto", "market", "itms-apps", "fb"};
    for (const auto other : Others)
        if (scheme == other) return rest.empty() ? "nothing after the scheme" : "";
    return "scheme not allowed";
}

bool OpensOnTheDesktop(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

} // namespace

std::string Application::currentVersion = PLAYHOUSE_VERSION;

bool Application::isMobilePlatform() {
    return currentPlatform == RuntimePlatform::Android || currentPlatform == RuntimePlatform::IPhonePlayer;
}

std::string Application::persistentDataPath() { return dataDir.empty() ? DefaultDataDir() : dataDir; }

std::string Application::dataPath() {
    if (gameData.empty()) gameData = FindGameData();
    return gameData;
}

void Application::OpenURL(std::string_view url) {
    if (const std::string_view problem = UrlProblem(url); !problem.empty()) {
        // A refused address may hold line breaks or broken UTF-8. Dumping it as ASCII JSON escapes
        // the first and replaces the second, so the log entry stays on one line and the dump does
        // not throw.
        Debug::LogWarning("OpenURL refused (" + std::string(problem) + "): " +
                          nlohmann::json(std::string(url)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        return;
    }
    Debug::Log("OpenURL: " + std::string(url));
    JsonLines::Append(fs::path(persistentDataPath()) / "links.jsonl",
                      {{"url", std::string(url)}, {"time", Time::unscaledTimeAsDouble()}});
    // The desktop has no store or social app: those addresses are only recorded.
    if (OpensOnTheDesktop(url)) SystemBrowser::Open(url);
}

namespace {
// Wrapped in a type of its own so that the event can be looked up as a service of the current
// world.
struct FocusEvents {
    Event<bool> changed;
};
} // namespace

Event<bool>& Application::focusChanged() { return World::Current().Service<FocusEvents>().changed; }

void Application::SetFocus(bool value) {
    if (focused == value) return;
    // Stored before the event is raised, so a handler that asks isFocused sees the new value.
    focused = value;
    if (World::TryCurrent()) focusChanged().Invoke(value);
}

void Application::Quit() {
    // Repeated calls are harmless; only the first is logged.
    if (!quitRequested) Debug::Log("Application quit");
    quitRequested = true;
}

bool Application::RequestQuit() {
    // A guard that answers true leaves the quit flag untouched. Quit itself does not ask the
    // guard.
    if (quitGuard && quitGuard()) return false;
    Quit();
    return true;
}

void Application::ResetForTests() {
    quitRequested = false;
    quitGuard = {};
    keyboardGrabInFullscreen = false;
    currentPlatform = RuntimePlatform::Android;
    currentVersion = PLAYHOUSE_VERSION;
    language = SystemLanguage::English;
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Assigned directly rather than through SetFocus, so a reset raises no focus event.
    focused = true;
    SystemBrowser::SetEnabled(false);
    targetFrameRate = -1;
    dataDir.clear();
    // Emptied so that the next dataPath call searches again, for instance after PLAYHOUSE_DATA has
    // changed.
    gameData.clear();
    Screen::Reset();
    QualitySettings::Reset();
}

} // namespace engine
