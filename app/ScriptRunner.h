#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace playhouse {

/// Plays a scenario, {"steps": [...]}, one frame at a time on the current
/// world. Steps: {"wait": seconds} (whole frames), {"set": {"key": value}},
/// {"dump": "file.json"}.
class ScriptRunner {
public:
    explicit ScriptRunner(float frameSeconds = 1.0f / 60.0f) : frame(frameSeconds) {}

    /// Reads the file; false (and an error line) when it is not a scenario.
    bool Load(const std::string& file);
    bool LoadJson(const nlohmann::json& script, const std::string& name);
    /// Runs every step; false at the first step that fails (with its error).
    bool Run();

private:
    bool RunStep(const nlohmann::json& step, std::size_t index);
    nlohmann::json steps;
    std::string source;
    float frame;
};

} // namespace playhouse
