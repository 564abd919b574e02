#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "engine/audio/SoundRenderQueue.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

/// Sounds rendered ahead, per world, taken by the first load; dropping the
/// world stops and joins the workers.
struct SoundCache {
    std::unique_ptr<SoundRenderQueue> queue;
    std::set<std::string, std::less<>> failed; // logged once, never rendered again
};

std::uint32_t SeedOf(std::string_view path) { // FNV-1a: each sound its own noise
    std::uint32_t h = 2166136261u;
    for (char c : path) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

bool SafeRelative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    for (const auto& part : fs::path(std::string(rel)))
        if (part == "..") return false;
    return true;
}

} // namespace

std::string SoundLibrary::Folder() { return Application::dataPath() + "/sounds"; }

std::vector<std::string> SoundLibrary::List() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = Folder();
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        out.push_back(std::string(Prefix) + rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
bool RenderIn(const std::string& folder, std::string_view path, RenderedSound& out, std::string& error) {
    using P = SoundLibrary;
    constexpr std::string_view Prefix = P::Prefix;
    if (!path.starts_with(Prefix) || !SafeRelative(path.substr(Prefix.size()))) {
        error = "not a sound path: \"" + std::string(path) + "\"";
        return false;
    }
    const std::string file = folder + "/" + std::string(path.substr(Prefix.size())) + ".json";
    std::ifstream in(file);
    if (!in) {
        error = "no recipe " + file;
        return false;
    }
    nlohmann::json recipe;
    try {
        recipe = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    if (!SoundSynth::Render(recipe, SeedOf(path), out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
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
        cache.queue = std::make_unique<SoundRenderQueue>(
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
    RenderedSound sound;
    if (auto ahead = cache.queue ? cache.queue->Take(path) : std::nullopt) {
        if (!ahead->ok) {
            Fail(cache, path, ahead->error);
            return nullptr;
        }
        sound = std::move(ahead->sound);
    } else {
        std::string error;
        if (!RenderPath(path, sound, error)) {
            // A missing recipe is the caller's "no resource"; a broken one is ours.
            if (!error.starts_with("no recipe") && !error.starts_with("not a sound")) Fail(cache, path, error);
            return nullptr;
        }
    }
    return AudioClip::FromSamples(name, std::move(sound.samples), sound.channels, SoundSynth::Rate);
}

void SoundLibrary::RenderAhead(int threads) {
    // Two workers have every sound ready within the loading screen's
    // seconds; more would only hold more scratch memory.
    QueueOf(World::Current().Service<SoundCache>(), threads > 0 ? threads : std::clamp(Cores() - 1, 1, 2), true);
}

int SoundLibrary::Preload(int threads) {
    auto& cache = World::Current().Service<SoundCache>();
    SoundRenderQueue& queue = QueueOf(cache, (threads > 0 ? threads : Cores()) - 1, false);
    queue.RenderAll();
    for (const auto& [path, error] : queue.TakeFailures()) Fail(cache, path, error);
    return queue.readyCount();
}

} // namespace engine
