/*
 * Maps setting keys to handlers and passes each key=value assignment to the one that fits.
 * ApplyArgument splits the text, Apply finds the entry through Find and calls its handler, and the
 * handler checks the value and stores it in Application, Screen or QualitySettings. Keys must be
 * registered before they are applied, the built-in ones through RegisterBuiltins. Handlers report
 * a bad value by returning false, and Apply does the logging.
 */
#include "engine/platform/RunnerSettings.h"

#include "engine/platform/QualitySettings.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

struct Entry {
    RunnerSettings::KeyValueHandler handler;
    std::string help;
};

// A local static is built on first use, so a module may register keys even while other statics are
// still being initialised.
std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

bool IsPrefixKey(std::string_view key) { return !key.empty() && (key.back() == '.' || key.back() == '*'); }

// Drops only a trailing "*" and keeps a dot: "ads.*" and "ads." both give "ads.". The key must not
// be empty, since back() needs a character.
std::string_view PrefixOf(std::string_view key) {
    if (key.back() == '*') key.remove_suffix(1);
    return key;
}

// Tries an exact key first, then scans for the longest matching prefix. With "ads.*" and
// "ads.banner.*" registered, "ads.banner.size" matches both and goes to the second, whose prefix
// has 11 characters against 4. The pointer leads into the registry and is valid until that entry
// is removed.
const Entry* Find(std::string_view key) {
    const auto& entries = Registry();
    if (auto it = entries.find(key); it != entries.end() && !IsPrefixKey(it->first)) return &it->second;
    const Entry* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [registered, entry] : entries) {
        if (!IsPrefixKey(registered)) continue;
        const std::string_view prefix = PrefixOf(registered);
        // The key must be longer than the prefix, so "ads." alone does not match "ads.*". The test
        // on best lets a bare "*", whose prefix has length 0, be taken when nothing else has
        // matched.
        if (key.size() > prefix.size() && key.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
            best = &entry;
            bestLength = prefix.size();
        }
    }
    return best;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

/// Digits only: no sign, no spaces, no trailing text.
std::optional<int> ParsePositive(std::string_view text) {
    int value = 0;
    // from_chars would accept a leading minus, so the first character is checked here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses overflow such as "99999999999", trailing text such as "12px", and zero.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

constexpr int MaxScreenSide = 16384;

// Takes "1280x720" by splitting at the first x. "1280x" fails on its empty height and "1x2x3" on
// the text after the 2. Both sides are checked before Screen is touched, so a refused value
// changes nothing.
bool SetScreen(std::string_view value) {
    const std::size_t x = value.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = ParsePositive(value.substr(0, x));
    const auto height = ParsePositive(value.substr(x + 1));
    if (!width || !height || *width > MaxScreenSide || *height > MaxScreenSide) return false;
    Screen::SetDisplay(*width, *height);
    // A square counts as landscape, the same choice Screen::GameAreaFor makes.
    Screen::orientation = *width >= *height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    return true;
}

bool SetDataDir(std::string_view value) {
    if (value.empty() || HasControlCharacter(value)) return false;
    // Absolute now, so a later change of the working folder cannot move it.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(value), ec);
    if (ec) return false;
    // Normalising removes "." and ".." parts by text alone, without following links or needing the
    // folder to exist.
    Application::SetDataDir(absolute.lexically_normal().string());
    return true;
}

} // namespace

void RunnerSettings::Register(std::string key, ValueHandler handler, std::string help) {
    // Wraps the handler in one that ignores the key, so the registry stores a single handler type.
    // The explicit KeyValueHandler selects the other overload.
    Register(std::move(key), KeyValueHandler([h = std::move(handler)](std::string_view, std::string_view value) {
                 return h(value);
             }),
             std::move(help));
}

void RunnerSettings::Register(std::string key, KeyValueHandler handler, std::string help) {
    if (key.empty() || !handler) {
        Debug::LogError("RunnerSettings: cannot register an empty key or handler");
        return;
    }
    // Assignment replaces an earlier entry and its help, so registering again leaves one entry for
    // the key.
    Registry()[std::move(key)] = Entry{std::move(handler), std::move(help)};
}

void RunnerSettings::Unregister(std::string_view key) {
    auto& entries = Registry();
    // Matches the key as it was registered, so a prefix entry is removed by "ads.*", not by a key
    // it covers.
    if (auto it = entries.find(key); it != entries.end()) entries.erase(it);
}

bool RunnerSettings::Apply(std::string_view key, std::string_view value) {
    const Entry* entry = Find(key);
    if (!entry) {
        Debug::LogError("Unknown setting: " + std::string(key));
        return false;
    }
    // The handler gets the full key, not the registered prefix, so one handler can tell "ads.a"
    // from "ads.b".
    if (!entry->handler(key, value)) {
        Debug::LogError("Bad value for setting " + std::string(key) + ": " + std::string(value));
        return false;
    }
    return true;
}

bool RunnerSettings::ApplyArgument(std::string_view assignment) {
    const std::size_t equals = assignment.find('=');
    // The key may not be empty but the value may: "key=" reaches the handler with empty text.
    // Splitting at the first equals sign leaves later ones in the value, so "a=b=c" sets a to
    // "b=c".
    if (equals == std::string_view::npos || equals == 0) {
        Debug::LogError("Bad setting (expected key=value): " + std::string(assignment));
        return false;
    }
    return Apply(assignment.substr(0, equals), assignment.substr(equals + 1));
}

std::vector<std::pair<std::string, std::string>> RunnerSettings::List() {
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [key, entry] : Registry()) list.emplace_back(key, entry.help);
    return list;
}

// Each handler parses its value before it changes anything, which keeps the old setting when the
// value is refused.
void RunnerSettings::RegisterBuiltins() {
    Register("screen", ValueHandler(SetScreen), "WxH in pixels (default 1920x1080)");
    Register(
        "platform",
        ValueHandler([](std::string_view value) {
            const auto platform = ParseRuntimePlatform(value);
            if (platform) Application::SetPlatform(*platform);
            return platform.has_value();
        }),
        "Android, IPhonePlayer or Desktop (default Android)");
    Register(
        "language",
        ValueHandler([](std::string_view value) {
            const auto language = ParseSystemLanguage(value);
            if (language) Application::SetSystemLanguage(*language);
            return language.has_value();
        }),
        "system language name: English, Spanish, Catalan, French ... (default English)");
    Register(
        "reachability",
        ValueHandler([](std::string_view value) {
            const auto reachability = ParseNetworkReachability(value);
            if (reachability) Application::SetInternetReachability(*reachability);
            return reachability.has_value();
        }),
        "none, carrier or lan (default lan)");
    Register(
        "version",
        ValueHandler([](std::string_view value) {
            if (value.empty() || HasControlCharacter(value)) return false;
            Application::SetVersion(std::string(value));
            return true;
        }),
        "application version text (default " PLAYHOUSE_VERSION ")");
    Register(
        "focus",
        ValueHandler([](std::string_view value) {
            if (value != "yes" && value != "no") return false;
            Application::SetFocus(value == "yes");
            return true;
        }),
        "yes or no: the window has focus; no sends the app to the background (default yes)");
    Register(
        "renderQuality",
        ValueHandler([](std::string_view value) {
            if (value == "auto") {
                // Hands the choice back to the window, undoing a step fixed earlier.
                QualitySettings::fixedFrameStep = -1;
                return true;
            }
            const int step = QualitySettings::FrameStepNamed(value);
            // An unknown name gives -1, which also means auto here, so it must not be stored: a
            // typing error would otherwise drop the fixed step.
            if (step >= 0) QualitySettings::fixedFrameStep = step;
            return step >= 0;
        }),
        "auto, or a fixed step of the window's picture: full, no-msaa, small-shadows, no-shadows, three-quarter, "
        "half (default auto)");
    Register("dataDir", ValueHandler(SetDataDir),
             "folder for everything the game writes (default $XDG_DATA_HOME/playhouse or ~/.local/share/playhouse)");
}

} // namespace engine
