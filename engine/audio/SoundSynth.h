#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// What a recipe renders to: interleaved float samples at SoundSynth::Rate.
struct RenderedSound {
    std::vector<float> samples;
    int channels = 1;
    int frames = 0;
    bool loop = false;
};

/// Renders the sound recipes of data/sounds (the language is described in
/// data/sounds/README.md). Pure and thread-safe: no logging, no engine state.
class SoundSynth {
public:
    static constexpr int Rate = 48000;

    /// False with `error` naming the faulty key when the recipe is not valid.
    /// `seed` makes the noise of two recipes differ; the same seed renders
    /// the same samples.
    static bool Render(const nlohmann::json& recipe, std::uint32_t seed, RenderedSound& out, std::string& error);

    /// Checks a recipe as Render does, all but its loudness, and gives its
    /// frames, channels and loop without rendering: `out.samples` stays empty.
    static bool Measure(const nlohmann::json& recipe, RenderedSound& out, std::string& error);

    /// "A4" → 440, "C#5", "Bb3"; 0 for text that is not a note.
    static double NoteFrequency(const std::string& note);
};

} // namespace engine
