#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ModelBuilder.h"

namespace engine {

/// The game's modelled props. A recipe data/models/<P>.json is the resource
/// "Models/<P>": `Resources::Load<Model>("Models/Duck")` builds
/// data/models/Duck.json once per world, and scene data puts it on an
/// object with {"model": "Models/Duck"}. A broken recipe logs one warning
/// naming the file and the part, and its model stands in as a box.
class ModelLibrary {
public:
    static constexpr std::string_view Prefix = "Models/";

    /// The recipes' folder, <data>/models.
    static std::string Folder();
    /// Resource paths of every recipe, sorted ("Models/Cookie" …).
    static std::vector<std::string> List();
    /// Reads, checks and builds one recipe of `folder` by resource path.
    /// Thread-safe; the error names the file and the part.
    static bool Build(const std::string& folder, std::string_view path, BuiltModel& out, std::string& error);
    /// The model of a resource path, or a part mesh of one
    /// ("Models/Duck:Body:yellow", added to Resources with its model); null
    /// when there is no such recipe. Takes what was built ahead.
    static std::unique_ptr<Object> Make(std::string_view path);
    /// Starts building every recipe on `threads` workers (0: one) at the
    /// lowest priority and returns at once, so models are ready before a
    /// room needs them; one not ready yet is built on first use. Once per
    /// world; destroying the world stops the workers.
    static void BuildAhead(int threads = 0);
    /// Builds every recipe not built yet on `threads` threads with this one
    /// (0: one per core) and waits; returns how many built.
    static int Preload(int threads = 0);
    /// Adds the "Models/" loader to Resources (once).
    static void Register();
};

} // namespace engine
