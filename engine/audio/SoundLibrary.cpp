#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "engine/audio/SoundRenderQueue.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/RecipeFiles.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

/// Sounds rendered ahead, per world. Clips not loaded yet share the queue,
/// so a clip that outlives the world can still take or render its sound;
/// dropping the world stops and joins the workers.
struct SoundCache {
    std::shared_ptr<SoundRenderQueue> queue;
    std::set<std::string, std::less<>> failed; // logged once, never rendered again
    SoundCache() = default;
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;
    ~SoundCache() {
        if (queue) queue->Stop();
    }
};

std::uint32_t SeedOf(std::string_view path) { // FNV-1a: each sound its own noise
    std::uint32_t h = 2166136261u;
    for (char c : path) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

std::string SoundLibrary::Folder() { return Application::dataPath() + "/sounds"; }

std::vector<std::string> SoundLibrary::List() { return RecipeFiles::List(Folder(), Prefix); }

namespace {
bool ReadRecipe(const std::string& folder, std::string_view path, nlohmann::json& recipe, std::string& file,
                std::string& error) {
    constexpr std::string_view Prefix = SoundLibrary::Prefix;
    if (!path.starts_with(Prefix) || !RecipeFiles::SafeRelative(path.substr(Prefix.size()))) {
        error = "not a sound path: \"" + std::string(path) + "\"";
        return false;
    }
    file = folder + "/" + std::string(path.substr(Prefix.size())) + ".json";
    std::ifstream in(file);
    if (!in) {
        error = "no recipe " + file;
        return false;
    }
    try {
        recipe = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

/// Reads the recipe of `path` and renders it, or only measures it (no samples).
bool RenderIn(const std::string& folder, std::string_view path, RenderedSound& out, std::string& error,
              bool measureOnly = false) {
    nlohmann::json recipe;
    std::string file;
    if (!ReadRecipe(folder, path, recipe, file, error)) return false;
    const bool ok = measureOnly ? SoundSynth::Measure(recipe, out, error) : SoundSynth::Render(recipe, SeedOf(path), out, error);
    if (!ok) error = file + ": " + error;
    return ok;
}
} // namespace

bool SoundLibrary::RenderPath(std::string_view path, RenderedSound& out, std::string& error) {
    return RenderIn(Folder(), path, out, error);
}

namespace {

void Fail(SoundCache& cache, std::string_view path, const std::string& error) {
    cache.failed.emplace(path);
    Debug::LogError("[Audio] " + error);
}

/// The world's queue, made with every recipe of the folder on first use.
SoundRenderQueue& QueueOf(SoundCache& cache, int workers, bool background) {
    if (!cache.queue) {
        const std::string folder = SoundLibrary::Folder(); // looked up here: Application is not for worker threads
        cache.queue = std::make_shared<SoundRenderQueue>(
            SoundLibrary::List(), workers, background,
            [folder](const std::string& path, RenderedSound& out, std::string& error) {
                return RenderIn(folder, path, out, error);
            });
    }
    return *cache.queue;
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

std::unique_ptr<AudioClip> SoundLibrary::Make(std::string_view path) {
    if (!path.starts_with(Prefix)) return nullptr;
    const std::string name = fs::path(std::string(path)).filename().string();
    auto& cache = World::Current().Service<SoundCache>();
    if (cache.failed.contains(path)) return nullptr;
    if (cache.queue && cache.queue->StateOf(path) == SoundRenderQueue::JobState::Done) {
        auto ahead = cache.queue->Take(path); // rendered ahead: only wrapped
        if (ahead && ahead->ok)
            return AudioClip::FromSamples(name, std::move(ahead->value.samples), ahead->value.channels, SoundSynth::Rate);
        if (ahead) {
            Fail(cache, path, ahead->error);
            return nullptr;
        }
    }
    // Only checked and measured here; the samples are rendered the first
    // time something reads them, which a null output never does.
    RenderedSound shape;
    std::string error;
    const std::string folder = Folder();
    if (!RenderIn(folder, path, shape, error, true)) {
        // A missing recipe is the caller's "no resource"; a broken one is ours.
        if (!error.starts_with("no recipe") && !error.starts_with("not a sound")) Fail(cache, path, error);
        return nullptr;
    }
    return AudioClip::Deferred(
        name, shape.frames, shape.channels, SoundSynth::Rate,
        [queue = cache.queue, folder, path = std::string(path)] {
            std::optional<SoundRenderQueue::Result> result = queue ? queue->Take(path) : std::nullopt;
            if (!result) {
                result.emplace();
                result->ok = RenderIn(folder, path, result->value, result->error);
            }
            // Only the loudness check is left to fail here; the clip stays silent.
            if (!result->ok) Debug::LogError("[Audio] " + result->error);
            return std::move(result->value.samples);
        });
}

void SoundLibrary::RenderAhead(int threads) {
    // Two workers have every sound ready within the loading screen's
    // seconds; more would only hold more scratch memory.
    QueueOf(World::Current().Service<SoundCache>(), threads > 0 ? threads : std::clamp(Cores() - 1, 1, 2), true);
}

int SoundLibrary::Preload(int threads) {
    auto& cache = World::Current().Service<SoundCache>();
    SoundRenderQueue& queue = QueueOf(cache, (threads > 0 ? threads : Cores()) - 1, false);
    queue.MakeAll();
    for (const auto& [path, error] : queue.TakeFailures()) Fail(cache, path, error);
    return queue.readyCount();
}

} // namespace engine
