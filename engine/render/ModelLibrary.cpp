/*
 * Finds model files, builds them on worker threads or on demand, and hands the results to
 * Resources. Register installs Make as a loader; Make takes a finished result from the world's
 * queue or calls Build itself, then wraps it in a Model or, after a failure, in a fallback box.
 * BuildAhead and Preload share that one queue, whose workers run the same Build. Build itself
 * touches no world state and reports through its out parameters, while logging and the creation of
 * Models are left to Make.
 */
#include "engine/render/ModelLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/IdleWorkQueue.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Model.h"
#include "engine/scene/RecipeFiles.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

using ModelQueue = IdleWorkQueue<BuiltModel>;

/// Models built ahead, per world; dropping the world stops the workers.
struct ModelCache {
    std::unique_ptr<ModelQueue> queue;
    ModelCache() = default;
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;
    ~ModelCache() {
        if (queue) queue->Stop();
    }
};

/// The recipe file of a model path; empty for a path that is not one.
std::string FileOf(const std::string& folder, std::string_view path) {
    // A colon marks the path of a part mesh, which has no file of its own. "Models/Duck" loses its
    // prefix and becomes folder + "/Duck.json"; the file need not exist.
    if (!path.starts_with(ModelLibrary::Prefix) || path.find(':') != std::string_view::npos ||
        !RecipeFiles::SafeRelative(path.substr(ModelLibrary::Prefix.size())))
        return {};
    return folder + "/" + std::string(path.substr(ModelLibrary::Prefix.size())) + ".json";
}

/// The .glb that replaces the recipe `jsonFile`.
std::string GlbOf(const std::string& jsonFile) { return jsonFile.substr(0, jsonFile.size() - 5) + ".glb"; }

constexpr std::uintmax_t MaxGlbBytes = 64u << 20;

// The size is tested before the buffer is allocated, so a huge file costs no memory. Each failure
// sets error in a comma expression that then yields false; the messages begin with the file name,
// which Build relies on when it joins them.
bool ReadGlb(const std::string& file, const std::string& path, BuiltModel& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return error = file + ": cannot be read", false;
    if (size > MaxGlbBytes) return error = file + ": larger than 64 MB", false;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return error = file + ": cannot be read", false;
    if (!GltfModel::Read(bytes, path, out, error)) return error = file + ": " + error, false;
    return true;
}

bool ReadJson(const std::string& file, nlohmann::json& doc, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = file + ": cannot be read", false;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return error = file + ": invalid JSON: " + e.what(), false;
    }
    return true;
}

/// The names a broken recipe still gives its top parts.
std::vector<std::string> ReadableParts(const std::string& file) {
    std::vector<std::string> names;
    nlohmann::json doc;
    std::string ignored;
    if (!ReadJson(file, doc, ignored) || !doc.is_object()) return names;
    auto parts = doc.find("parts");
    if (parts == doc.end() || !parts->is_array()) return names;
    for (const auto& p : *parts)
        if (p.is_object())
            if (auto n = p.find("name"); n != p.end() && n->is_string()) {
                const std::string name = n->get<std::string>();
                // These are the name rules of the recipe reader, applied leniently: a bad or
                // repeated name is skipped instead of failing the file. Names "Body", "a/b",
                // "Body" leave just "Body". Nested parts are not looked at, and a file that is no
                // valid JSON gives no names.
                if (!name.empty() && name.find_first_of("/[]:") == std::string::npos &&
                    std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
    return names;
}

// Creates the queue on the first call only. Later calls get the same queue and their workers and
// background arguments have no effect, so a Preload after BuildAhead keeps the workers BuildAhead
// asked for.
ModelQueue& QueueOf(ModelCache& cache, int workers, bool background) {
    if (!cache.queue) {
        const std::string folder = ModelLibrary::Folder(); // looked up here: Application is not for worker threads
        cache.queue = std::make_unique<ModelQueue>(
            ModelLibrary::List(), workers, background,
            [folder](const std::string& path, BuiltModel& out, std::string& error) {
                return ModelLibrary::Build(folder, path, out, error);
            });
    }
    return *cache.queue;
}

// hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

std::string ModelLibrary::Folder() { return Application::dataPath() + "/models"; }

std::vector<std::string> ModelLibrary::List() { return RecipeFiles::List(Folder(), Prefix, {".json", ".glb"}); }

bool ModelLibrary::Build(const std::string& folder, std::string_view path, BuiltModel& out, std::string& error) {
    const std::string file = FileOf(folder, path);
    if (file.empty()) return error = "not a model path: \"" + std::string(path) + "\"", false;
    // A modelled .glb replaces the recipe of its name; a broken one falls back to it.
    const std::string glb = GlbOf(file);
    std::error_code ec;
    std::string glbError;
    if (fs::is_regular_file(glb, ec)) {
        if (ReadGlb(glb, std::string(path), out, glbError)) return true;
        // Without a recipe to fall back to, the .glb's own error is the result. Otherwise glbError
        // is kept and joined to whatever the recipe yields.
        if (!fs::is_regular_file(file, ec)) return error = glbError, false;
    }
    nlohmann::json doc;
    ModelRecipe recipe;
    if (!ReadJson(file, doc, error) || !ModelRecipe::Parse(doc, recipe, error)) {
        // ReadJson already puts the file name in front, while the errors of ModelRecipe::Parse
        // name only the place inside the recipe; the test keeps the name from appearing twice.
        if (!error.starts_with(file)) error = file + ": " + error;
        if (!glbError.empty()) error = glbError + "; " + error;
        return false;
    }
    out = ModelBuilder::Build(recipe, std::string(path));
    if (!glbError.empty()) out.warning = glbError + "; drawn from its recipe";
    return true;
}

std::unique_ptr<Object> ModelLibrary::Make(std::string_view path) {
    if (!path.starts_with(Prefix)) return nullptr;
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
        // A part mesh: loading its model adds it to Resources.
        Resources::Load(path.substr(0, colon));
        // Null even on success, because the mesh asset was registered and handed over while its
        // model was made, leaving nothing here to return.
        return nullptr;
    }
    const std::string folder = Folder(), file = FileOf(folder, path);
    std::error_code ec;
    // A path without any file is not a broken model: it returns null with no warning and no box.
    if (file.empty() || (!fs::is_regular_file(file, ec) && !fs::is_regular_file(GlbOf(file), ec))) return nullptr;
    auto& cache = World::Current().Service<ModelCache>();
    std::optional<ModelQueue::Result> result = cache.queue ? cache.queue->Take(path) : std::nullopt;
    // Nothing was taken from the queue, or there is no queue, so the model is built here and the
    // caller waits. A failure that was taken counts as a result too and is not tried again.
    if (!result) {
        result.emplace();
        result->ok = Build(folder, path, result->value, result->error);
    }
    if (result->ok && !result->value.warning.empty()) Debug::LogWarning("[Models] " + result->value.warning);
    if (result->ok) return Model::FromBuilt(std::string(path), std::move(result->value));
    Debug::LogWarning("[Models] " + result->error + "; drawn as a box");
    return Model::Fallback(std::string(path), ReadableParts(file));
}

void ModelLibrary::BuildAhead(int threads) {
    QueueOf(World::Current().Service<ModelCache>(), threads > 0 ? threads : 1, true);
}

int ModelLibrary::Preload(int threads) {
    // The calling thread works as well, so it is subtracted: on 8 cores the default asks for 7
    // workers, and threads = 1 asks for none and leaves the building to MakeAll on this thread.
    ModelQueue& queue = QueueOf(World::Current().Service<ModelCache>(), (threads > 0 ? threads : Cores()) - 1, false);
    queue.MakeAll();
    return queue.readyCount();
}

void ModelLibrary::Register() {
    // Lasts for the whole process, not per world, so repeated calls cannot add a second loader.
    static bool done = false;
    if (done) return;
    done = true;
    Resources::AddLoader([](std::string_view path) { return Make(path); });
}

} // namespace engine
