/*
 * Keeps the preferences in one in-memory map and moves them to and from a JSON file with one typed
 * entry per key. Reads and changes go through Loaded, which reads the file on first use or when
 * its path has changed. Setters touch memory only and mark it changed; Save then writes the whole
 * map through AtomicFile. A file that cannot be understood is moved aside at load, and if that
 * fails Save tries again before it writes.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> values;
    // Empty until the first load. Loaded compares it with the current path to decide whether to
    // read again.
    std::optional<fs::path> loadedFrom;
    /// A corrupt file that could not be moved aside; Save must not overwrite it.
    std::optional<fs::path> corruptNotMoved;
    /// Set, deleted or cleared since the last load or save.
    bool changed = false;
};

Store& State() {
    static Store store;
    return store;
}

fs::path PrefsFile() { return fs::path(Application::persistentDataPath()) / "prefs.json"; }

/// Past float's range a value would be read as infinity and saved as null,
/// which the next start could not read back: the whole file would be lost.
bool FitsFloat(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

/// Why the document is not a prefs file, or empty when it is.
std::string ReadValues(const json& doc, std::map<std::string, Value, std::less<>>& out) {
    if (!doc.is_object()) return "not a JSON object";
    // One bad entry rejects the whole document, and by then out may hold the entries before it, so
    // the caller passes a scratch map.
    for (const auto& [key, entry] : doc.items()) {
        // The contains checks must come before the lookups: operator[] on a const json object
        // requires the key to exist.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
            return "entry \"" + key + "\" is not {\"type\", \"value\"}";
        const std::string& type = entry["type"].get_ref<const std::string&>();
        const json& value = entry["value"];
        // The range is checked before get<int>, which would narrow silently: 3000000000 marked
        // "int" is refused rather than wrapped.
        if (type == "int" && value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max())
            out[key] = value.get<int>();
        else if (type == "float" && value.is_number() && FitsFloat(value.get<double>()))
            out[key] = value.get<float>();
        else if (type == "string" && value.is_string())
            out[key] = value.get<std::string>();
        else
            return "entry \"" + key + "\" has a value that is not a " + type;
    }
    return "";
}

/// Keeps the bad file beside the good one for a person to look at.
bool MoveAside(const fs::path& file, std::string_view reason) {
    std::error_code ec;
    const std::optional<fs::path> aside = AtomicFile::MoveAside(file, ec);
    if (!aside) {
        Debug::LogError("PlayerPrefs: " + file.string() + " is unreadable (" + std::string(reason) +
                        ") and could not be moved aside: " + ec.message());
        return false;
    }
    Debug::LogWarning("PlayerPrefs: " + file.string() + " is unreadable (" + std::string(reason) + "); moved to " +
                      aside->string() + ", using defaults");
    return true;
}

// Replaces everything in memory with what the file holds, so values set but not saved for an
// earlier path are dropped.
void Load(Store& store, const fs::path& file) {
    store.values.clear();
    store.corruptNotMoved.reset();
    // Set before reading, so a missing or bad file counts as loaded and is not read again, or
    // warned about again, at each access.
    store.loadedFrom = file;
    store.changed = false;

    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    const std::optional<std::string> text = AtomicFile::ReadWhole(file);
    if (!text) {
        Debug::LogWarning("PlayerPrefs: cannot read " + file.string() + " (" + std::strerror(errno) +
                          "), using defaults");
        // The content may be intact though unreadable now, so it is not moved here, only marked so
        // that Save will not write over it.
        store.corruptNotMoved = file;
        return;
    }
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const json doc = json::parse(*text, nullptr, false);
    std::map<std::string, Value, std::less<>> values;
    std::string problem = doc.is_discarded() ? "not valid JSON" : ReadValues(doc, values);
    if (problem.empty()) {
        store.values = std::move(values);
        return;
    }
    // After a successful move the path is free, and Save can write there without further checks.
    if (!MoveAside(file, problem)) store.corruptNotMoved = file;
}

Store& Loaded() {
    Store& store = State();
    const fs::path file = PrefsFile();
    if (store.loadedFrom != file) Load(store, file);
    return store;
}

// Gives nothing both for a missing key and for one stored as another type, so the getters fall
// back to their default in either case. After SetInt("a", 1), GetFloat("a", 2) returns 2.
template <class T>
std::optional<T> Get(std::string_view key) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

// Overwrites the old value together with its type. It marks the store changed even when the new
// value equals the old one.
void Set(std::string_view key, Value value) {
    Store& store = Loaded();
    store.changed = true;
    auto& values = store.values;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
}

json ToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            // These names must match the ones ReadValues accepts, or a saved file would be refused
            // at the next start.
            const char* type = std::is_same_v<T, int> ? "int" : std::is_same_v<T, float> ? "float" : "string";
            return {{"type", type}, {"value", v}};
        },
        value);
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key).value_or(defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key).value_or(std::string(defaultValue));
}

// True for a value of whichever type, so a key can exist while a getter for another type still
// returns its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    const auto& values = Loaded().values;
    return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    // Deleting an absent key leaves the changed flag alone, so it causes no write at quit.
    if (auto it = store.values.find(key); it != store.values.end()) {
        store.values.erase(it);
        store.changed = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    store.values.clear();
    store.changed = true;
}

bool PlayerPrefs::Save() {
    Store& store = Loaded();
    const fs::path file = *store.loadedFrom;
    if (store.corruptNotMoved) {
        std::error_code ec;
        // Nothing needs protecting if the file has vanished since the load. Otherwise it must be
        // moved first, and a failed move stops the save with the mark still set, so the next Save
        // tries again.
        if (fs::exists(file, ec) && !MoveAside(file, "found at load")) {
            Debug::LogError("PlayerPrefs: not saved, " + file.string() + " would overwrite the unreadable file");
            return false;
        }
        store.corruptNotMoved.reset();
    }
    json doc = json::object();
    for (const auto& [key, value] : store.values) doc[key] = ToJson(value);
    // Keys and strings may hold bytes that are not UTF-8; replace them rather than throw.
    if (!AtomicFile::Write(file, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n")) return false;
    // Cleared only after a successful write, so after a failed Save SaveIfChanged still tries
    // again.
    store.changed = false;
    return true;
}

bool PlayerPrefs::SaveIfChanged() {
    // Uses State rather than Loaded, because Loaded would read the file just to find that nothing
    // changed.
    const Store& store = State();
    // Nothing read or written this run: leave the folder untouched.
    if (!store.loadedFrom || !store.changed) return true;
    return Save();
}

void PlayerPrefs::ResetForTests() {
    Store& store = State();
    store.values.clear();
    store.loadedFrom.reset();
    store.corruptNotMoved.reset();
    store.changed = false;
}

} // namespace engine
