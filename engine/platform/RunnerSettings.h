#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The registry behind `--set key=value` and the script's `set` step. Each
/// module registers its own keys; a key ending in "." or "*" (`ads.*`) takes
/// every key under that prefix.
class RunnerSettings {
public:
    using ValueHandler = std::function<bool(std::string_view value)>;
    /// For prefix keys: receives the full key that was set.
    using KeyValueHandler = std::function<bool(std::string_view key, std::string_view value)>;

    /// The handler returns false to reject a value (the setting must then stay
    /// as it was). Registering a key again replaces its handler.
    static void Register(std::string key, ValueHandler handler, std::string help);
    static void Register(std::string key, KeyValueHandler handler, std::string help);
    static void Unregister(std::string_view key);

    /// An exact key wins over a prefix, a longer prefix over a shorter one.
    /// Unknown keys and rejected values are logged as errors and return false.
    static bool Apply(std::string_view key, std::string_view value);
    /// One `key=value` argument as given on the command line.
    static bool ApplyArgument(std::string_view assignment);

    /// (key, help) for every registered key, sorted by key.
    static std::vector<std::pair<std::string, std::string>> List();

    /// screen, platform, language, reachability, version and dataDir.
    /// Safe to call more than once.
    static void RegisterBuiltins();
};

} // namespace engine
