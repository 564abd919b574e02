#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"

namespace playhouse {

/// Plays a scenario, {"steps": [...]}, one frame at a time on the current
/// world. Steps: {"wait": seconds} (whole frames), {"set": {"key": value}},
/// {"dump": "file.json"}, {"key": "back"}, and the pointer steps {"tap": T},
/// {"drag": {"from": T, "to": T, "seconds": s}}, {"down": T}, {"move": T},
/// {"up": T}, each with an optional "finger": N. A target T is an object path
/// "Scene:/Path" or a screen point [x, y].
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
    static bool IsPointerStep(const std::string& kind);
    bool RunPointerStep(const std::string& kind, const nlohmann::json& arg, int finger, const std::string& where);
    /// A TARGET's screen point: an object path or [x, y].
    static std::optional<engine::Vector2> Target(const nlohmann::json& target, const std::string& where);
    nlohmann::json steps;
    std::string source;
    float frame;
};

} // namespace playhouse
