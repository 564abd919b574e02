// Rendering the synthesised sounds of data/sounds: per clip, and all of them
// at once on every core (Preload).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHarness.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/World.h"

namespace {
// By nearest rank, the median of nine rounds is the fifth fastest and p90 is the slowest, so
// preload_p90_ms shows the worst round.
constexpr int Rounds = 9;
} // namespace

// Each round times the clips one by one, adds those times up, and then times one Preload of the
// whole set. A failed render ends the program with 1 and prints no RESULT line.
int main() {
    const std::vector<std::string> paths = engine::SoundLibrary::List();
    if (paths.empty()) {
        std::fprintf(stderr, "audio_render: no recipes in %s\n", engine::SoundLibrary::Folder().c_str());
        return 1;
    }
    // perClip gets a sample per clip and round, the other two one per round.
    bench::Samples perClip, serial, preload;
    double audioSeconds = 0;
    std::string longest;
    double longestUs = 0;
    for (int round = 0; round < Rounds; ++round) {
        double total = 0;
        for (const auto& path : paths) {
            engine::RenderedSound sound;
            std::string error;
            bool ok = false;
            const double us = bench::TimeUs([&] { ok = engine::SoundLibrary::RenderPath(path, sound, error); });
            if (!ok) {
                std::fprintf(stderr, "audio_render: %s\n", error.c_str());
                return 1;
            }
            bench::DoNotOptimize(sound.samples.data());
            perClip.Add(us);
            total += us;
            // Counted in the first round alone, because later rounds render the same clips again.
            if (round == 0) audioSeconds += static_cast<double>(sound.frames) / engine::SoundSynth::Rate;
            if (us > longestUs) longestUs = us, longest = path;
        }
        serial.Add(total);

        engine::World world; // Preload keeps its samples per world
        int rendered = 0;
        preload.Add(bench::TimeUs([&] { rendered = engine::SoundLibrary::Preload(); }));
        // A preload that skipped clips would look faster than it is, so a short count fails the
        // benchmark.
        if (rendered != static_cast<int>(paths.size())) {
            std::fprintf(stderr, "audio_render: preload rendered %d of %zu\n", rendered, paths.size());
            return 1;
        }
    }
    // Samples are in microseconds, hence the division by 1000 for the _ms fields. The target is
    // just printed; nothing here compares against it.
    bench::PrintResult("audio_render", paths.size(), perClip.Stats(),
                       bench::Extras()
                           .Add("total_seconds", audioSeconds)
                           .Add("serial_total_ms", serial.Stats().median / 1000.0)
                           .Add("preload_total_ms", preload.Stats().median / 1000.0)
                           .Add("preload_p90_ms", preload.Stats().p90 / 1000.0)
                           .Add("slowest_clip", longest)
                           .Add("slowest_clip_ms", longestUs / 1000.0)
                           .Add("target_total_ms", 150));
    return 0;
}
