#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

/// Samples rendered ahead by Preload, per world, taken by the first load.
struct SoundCache {
    std::map<std::string, RenderedSound, std::less<>> ready;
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

std::unique_ptr<AudioClip> SoundLibrary::Make(std::string_view path) {
    if (!path.starts_with(Prefix)) return nullptr;
    const std::string name = fs::path(std::string(path)).filename().string();
    auto& cache = World::Current().Service<SoundCache>();
    RenderedSound sound;
    if (auto it = cache.ready.find(path); it != cache.ready.end()) {
        sound = std::move(it->second);
        cache.ready.erase(it);
    } else {
        std::string error;
        if (!RenderPath(path, sound, error)) {
            // A missing recipe is the caller's "no resource"; a broken one is ours.
            if (!error.starts_with("no recipe") && !error.starts_with("not a sound")) Debug::LogError("[Audio] " + error);
            return nullptr;
        }
    }
    return AudioClip::FromSamples(name, std::move(sound.samples), sound.channels, SoundSynth::Rate);
}

int SoundLibrary::Preload(int threads) {
    const std::vector<std::string> paths = List();
    std::vector<RenderedSound> sounds(paths.size());
    std::vector<std::string> errors(paths.size());
    std::vector<char> ok(paths.size(), 0);
    std::atomic<std::size_t> next{0};
    const std::string folder = Folder(); // looked up here: Application is not for worker threads
    auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++) ok[i] = RenderIn(folder, paths[i], sounds[i], errors[i]);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(threads > 0 ? static_cast<std::size_t>(threads) : cores, paths.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < count; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    auto& cache = World::Current().Service<SoundCache>();
    int rendered = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!ok[i]) {
            Debug::LogError("[Audio] " + errors[i]);
            continue;
        }
        cache.ready[paths[i]] = std::move(sounds[i]);
        ++rendered;
    }
    return rendered;
}

} // namespace engine
