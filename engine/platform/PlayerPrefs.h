#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Small typed key-value store kept in `<dataDir>/prefs.json`. Ints, floats
/// and strings are kept apart: reading a key as another type gives the
/// default. Loaded on first use (again when dataDir changes); written only by
/// Save (and SaveIfChanged at quit). Main thread only.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Clears every key in memory; the file changes on the next Save.
    static void DeleteAll();
    /// Writes the file atomically. False (with an error logged) when it could
    /// not be written; the file on disk is then as it was.
    static bool Save();
    /// Save, when anything changed since the last load or save; the game
    /// calls it as it quits so a value set without a Save is not lost.
    static bool SaveIfChanged();

    /// Forgets what is in memory; the next use reads the file again.
    static void ResetForTests();
};

} // namespace engine
