#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "engine/log/Debug.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "engine/time/FrameLoop.h"

namespace playhouse {

using engine::Debug;
using nlohmann::json;

bool ScriptRunner::Load(const std::string& file) {
    json doc;
    if (!engine::SceneLoader::ReadJsonFile(file, doc)) return false;
    return LoadJson(doc, file);
}

bool ScriptRunner::LoadJson(const json& script, const std::string& name) {
    source = name;
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
        Debug::LogError(name + ": a scenario is {\"steps\": [...]}");
        return false;
    }
    steps = script["steps"];
    return true;
}

bool ScriptRunner::Run() {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (!RunStep(steps[i], i)) return false;
    return true;
}

bool ScriptRunner::RunStep(const json& step, std::size_t index) {
    const std::string where = source + ": step " + std::to_string(index + 1);
    if (!step.is_object() || step.size() != 1) {
        Debug::LogError(where + ": a step is an object with one key");
        return false;
    }
    const std::string kind = step.begin().key();
    const json& arg = step.begin().value();
    if (kind == "wait") {
        if (!arg.is_number() || arg.get<double>() < 0) {
            Debug::LogError(where + ": \"wait\" takes seconds (a number >= 0)");
            return false;
        }
        auto frames = static_cast<int>(std::lround(arg.get<double>() / frame));
        engine::FrameLoop::Run(frames, frame);
        return true;
    }
    if (kind == "set") {
        if (!arg.is_object()) {
            Debug::LogError(where + ": \"set\" takes {\"key\": value}");
            return false;
        }
        for (const auto& [key, value] : arg.items()) {
            std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            if (!engine::RunnerSettings::Apply(key, text)) return false;
        }
        return true;
    }
    if (kind == "dump") {
        if (!arg.is_string()) {
            Debug::LogError(where + ": \"dump\" takes a file name");
            return false;
        }
        if (!engine::StateDump::Write(arg.get<std::string>())) return false;
        std::printf("Dump written to %s\n", arg.get<std::string>().c_str());
        return true;
    }
    static const char* const later[] = {"tap", "drag", "down", "move", "up", "key", "screenshot"};
    for (const char* k : later)
        if (kind == k) {
            Debug::LogError(where + ": \"" + kind + "\" is not available in this build yet");
            return false;
        }
    Debug::LogError(where + ": unknown step \"" + kind + "\"");
    return false;
}

} // namespace playhouse
