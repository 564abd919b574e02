#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace testsupport {

/// The source tree, from the environment CTest sets.
inline std::string SourceDir() {
    const char* dir = std::getenv("PLAYHOUSE_SOURCE_DIR");
    return dir ? dir : ".";
}

/// Plays data/scripts/`script` headless on `scene` (empty: the game as it
/// starts) in `out` (its data folder there too), with the end state in
/// "end.json" and the output in "run.log"; true when the runner succeeded.
/// `binaryDir` holds the playhouse executable.
inline bool RunScript(const TempDir& out, const std::string& binaryDir, const std::string& scene,
                      const std::string& script) {
    const std::string sceneSetting = scene.empty() ? "" : " --set scene=" + scene;
    const std::string command = "cd " + out.path.string() + " && PLAYHOUSE_DATA=" + SourceDir() + "/data " + binaryDir +
                                "/playhouse --headless --set families=off" + sceneSetting + " --set dataDir=" + (out / "data") +
                                " --script " + SourceDir() + "/data/scripts/" + script + " --dump end.json >run.log 2>&1";
    return std::system(command.c_str()) == 0;
}

/// Plays `steps` (a JSON array of script steps) headless on the whole game
/// with `settings` ("--set k=v …"), its data folder in `out`/"data", the end
/// state in "end.json" and the output in "run.log"; true when the runner succeeded.
inline bool RunSteps(const TempDir& out, const std::string& binaryDir, const std::string& settings,
                     const std::string& steps) {
    const std::string script = out.Write("steps.json", "{\"steps\": " + steps + "}");
    const std::string command = binaryDir + "/playhouse --headless --set families=off " + settings + " --set dataDir=" + (out / "data") +
                                " --script " + script + " --dump " + (out / "end.json") + " >" + (out / "run.log") +
                                " 2>&1";
    return std::system(command.c_str()) == 0;
}

/// As RunSteps, with every dump step's file name put in `out`.
inline bool RunStepsDumpingIn(const TempDir& out, const std::string& binaryDir, const std::string& settings,
                              const std::vector<nlohmann::json>& steps) {
    nlohmann::json placed = nlohmann::json::array();
    for (nlohmann::json step : steps) {
        if (step.contains("dump")) step["dump"] = (out / step["dump"].get<std::string>());
        placed.push_back(step);
    }
    return RunSteps(out, binaryDir, settings, placed.dump());
}

/// The object of a state dump at `path` ("DontDestroyOnLoad:/UIController"), or null.
inline const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& scene : dump["scenes"])
        for (const nlohmann::json& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

} // namespace testsupport
