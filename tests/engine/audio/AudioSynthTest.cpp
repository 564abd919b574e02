/*
 * Checks the sound recipes, JSON texts that SoundSynth turns into samples, and the library of the
 * game's sounds made from them. The AudioSynthRecipe tests render small recipes written in place
 * and measure the result, with sign changes standing for pitch and the root mean square for
 * loudness. The AudioSynthLibrary tests load the real sounds through Resources and compare them
 * with their recipe files, with each other and, for loops, end against start.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/Resources.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Renders a recipe given as text. A failure is recorded with the synth's own message, and the
// caller gets `out` as it was left.
RenderedSound Render(const std::string& text, std::uint32_t seed = 1) {
    RenderedSound out;
    std::string error;
    EXPECT_TRUE(SoundSynth::Render(Json::parse(text), seed, out, error)) << error;
    return out;
}

// Counts the sign changes between neighbours from `from` up to, not including, `to`; zero counts
// as positive. A plain tone changes sign twice a cycle, so one second of it gives twice its
// frequency.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Root mean square of n values that lie `stride` apart. With stride 2 it measures one side of an
// interleaved stereo clip, the one `s` points at. For n = 0 it gives 0 and does not divide.
double Rms(const float* s, std::size_t n, std::size_t stride = 1) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(s[i * stride]) * s[i * stride];
    return n ? std::sqrt(sum / double(n)) : 0;
}

TEST(AudioSynthRecipe, RejectsFaultyRecipesNamingTheKey) {
    // Each recipe comes with a part of the message it must cause. Layers count from 0, so
    // layers[1] is the second. In the last case a beat lasts 0.5 s, as no tempo is given, so D4
    // would start just where the sound ends.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": [{"type": "tone"}]})", "length"},
        {R"({"length": 0.5})", "layers"},
        {R"({"length": 0.5, "layers": []})", "layers"},
        {R"({"length": 0.5, "lenght": 1, "layers": [{"type": "tone"}]})", "unknown key 'lenght'"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "frq": 3}]})", "layers[0]: unknown key 'frq'"},
        {R"({"length": 0.5, "layers": [{"type": "tone"}, {"type": "bell"}]})", "layers[1]: type"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "wave": "sawtooth"}]})", "wave: expected one of"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "freq": "H4"}]})", "\"H4\" is not a note"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "env": [0, 0, 2, 0]}]})", "env sustain"},
        {R"({"length": 500, "layers": [{"type": "tone"}]})", "length: 500 is outside"},
        {R"({"length": 0.5, "layers": [{"type": "notes", "seq": "C4/1 X9/1"}]})", "\"X9\" is not a note"},
        {R"({"length": 0.5, "layers": [{"type": "notes", "seq": "C4/zero"}]})", "bad beats"},
        {R"({"length": 0.5, "layers": [{"type": "drums", "kick": "x.y."}]})", "unknown step 'y'"},
        {R"({"length": 0.5, "layers": [{"type": "drums"}]})", "no lane"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "gain": 0}]})", "renders silence"},
        {R"({"length": 0.5, "layers": [{"type": "tone", "at": 1, "beat": 1}]})", "either 'at' or 'beat'"},
        {R"({"length": 0.5, "layers": [{"type": "tone"}, {"type": "notes", "seq": "C4/1 D4/1"}]})", "layers[1]: a sound starts at 0.5 s, after the end"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        RenderedSound out;
        std::string error;
        EXPECT_FALSE(SoundSynth::Render(Json::parse(text), 1, out, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_TRUE(out.samples.empty());
        // Measuring checks all of it but the loudness, which takes a render.
        std::string measured;
        // The silent recipe is well formed, so Measure accepts it where Render does not. For the
        // others both must fail with the same message.
        const bool quiet = std::string_view(expected) == "renders silence";
        EXPECT_EQ(SoundSynth::Measure(Json::parse(text), out, measured), quiet);
        if (!quiet) {
            EXPECT_EQ(measured, error);
        }
    }
}

TEST(AudioSynthRecipe, NoteNames) {
    // Equal temperament from A4 = 440 Hz, 12 steps to the octave: C4 lies 9 steps lower, 440 ×
    // 2^(-9/12) ≈ 261.63. A name that can't be read gives 0, be it a lower-case letter, a missing
    // octave or one with too many digits.
    const std::pair<const char*, double> cases[] = {
        {"A4", 440.0}, {"A3", 220.0}, {"C4", 261.6256}, {"C#4", 277.1826}, {"Db4", 277.1826},
        {"Bb3", 233.0819}, {"G9", 12543.854}, {"C-1", 8.1758}, {"H4", 0}, {"A", 0}, {"a4", 0}, {"A44", 0}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(SoundSynth::NoteFrequency(name), hz, 1e-3) << name;
}

TEST(AudioSynthRecipe, ToneHasItsPitchAndSweepsMove) {
    RenderedSound a = Render(R"({"length": 1, "layers": [{"type": "tone", "freq": 1000, "env": [0, 0, 1, 0.01]}]})");
    ASSERT_EQ(a.frames, SoundSynth::Rate);
    // 1000 Hz: 2000 zero crossings a second.
    EXPECT_NEAR(ZeroCrossings(a.samples, 0, a.samples.size()), 2000, 4);

    RenderedSound up = Render(R"({"length": 1, "layers": [{"type": "tone", "wave": "triangle", "freq": 200, "to": 1600}]})");
    // The factor of 4 tells how the sweep moves. Rising by equal ratios from 200 to 1600 Hz, the
    // first quarter averages about 262 Hz and the last about 1248, 4.8 times as much. Rising by
    // equal steps in hertz it would be 375 and 1425, only 3.8 times, and the check would fail.
    const std::size_t q = up.samples.size() / 4;
    EXPECT_GT(ZeroCrossings(up.samples, 3 * q, 4 * q), 4 * ZeroCrossings(up.samples, 0, q));

    RenderedSound chord = Render(R"({"length": 2, "tempo": 60, "layers": [{"type": "notes", "seq": "A4/1 A5/1"}]})");
    const std::size_t s = SoundSynth::Rate;
    // At tempo 60 each note lasts one second. Only its middle half second is counted, away from
    // where notes start and end: 440 Hz × 2 × 0.5 s = 440 crossings.
    EXPECT_NEAR(ZeroCrossings(chord.samples, s / 4, s * 3 / 4), 440, 6);
    EXPECT_NEAR(ZeroCrossings(chord.samples, s + s / 4, s + s * 3 / 4), 880, 8);
}

TEST(AudioSynthRecipe, EventsEndAfterTheirRelease) {
    // Held 0.2 s, released over 0.1 s: silent from 0.3 s on.
    RenderedSound r = Render(R"({"length": 1, "layers": [{"type": "noise", "dur": 0.2, "env": [0.01, 0.05, 0.5, 0.1]}]})");
    // Two samples of room for rounding; from there on the sound must be exactly zero, not just
    // quiet.
    const std::size_t end = static_cast<std::size_t>(0.3 * SoundSynth::Rate) + 2;
    EXPECT_GT(Rms(r.samples.data(), end - 2), 0.05);
    EXPECT_EQ(Rms(r.samples.data() + end, r.samples.size() - end), 0.0);
}

TEST(AudioSynthRecipe, SoundsHeldFarPastTheEndRenderOnlyTheClip) {
    // Held for 10000 beats of 3 s: the clip is the same as held to its end,
    // without rendering (or allocating) the hours that are never heard.
    for (const char* loop : {"false", "true"}) {
        SCOPED_TRACE(loop);
        const std::string head = std::string(R"({"length": 1, "tempo": 20, "loop": )") + loop + R"(, "layers": [)";
        RenderedSound held = Render(head + R"({"type": "tone", "durBeats": 10000, "env": [0.01, 0.1, 0.5, 30]}]})");
        RenderedSound toEnd = Render(head + R"({"type": "tone", "dur": 1, "env": [0.01, 0.1, 0.5, 30]}]})");
        EXPECT_EQ(held.frames, SoundSynth::Rate);
        EXPECT_EQ(held.samples, toEnd.samples);
    }
}

TEST(AudioSynthRecipe, LoopingRecipesFoldTailsToTheStart) {
    const char* text = R"({"length": 1, "loop": LOOP, "layers": [{"type": "tone", "at": 0.8, "dur": 0.4, "env": [0.01, 0, 1, 0.05]}]})";
    auto with = [&](const char* loop) {
        std::string t = text;
        // The text is not valid JSON until LOOP is replaced. The search minds case, so it passes
        // over the "loop" key.
        t.replace(t.find("LOOP"), 4, loop);
        return Render(t);
    };
    RenderedSound once = with("false"), looped = with("true");
    const std::size_t firstTenth = SoundSynth::Rate / 10;
    // The tone runs from 0.8 to 1.2 s and fades for 0.05 s more, past the end at 1 s. Played once,
    // that part is cut off; in a loop it is added at 0 to 0.25 s, which makes the first tenth
    // loud.
    EXPECT_EQ(Rms(once.samples.data(), firstTenth), 0.0);
    EXPECT_GT(Rms(looped.samples.data(), firstTenth), 0.1);
    EXPECT_TRUE(looped.loop);
}

TEST(AudioSynthRecipe, PanAndSeed) {
    RenderedSound left = Render(R"({"length": 0.2, "channels": 2, "layers": [{"type": "tone", "pan": -1}]})");
    ASSERT_EQ(left.channels, 2);
    // The clip has 0.2 × 48000 = 9600 frames, so 9000 stay inside it. Starting one float later
    // measures the right side, which must be silent with the pan fully left.
    EXPECT_GT(Rms(left.samples.data(), 9000, 2), 0.1);
    EXPECT_LT(Rms(left.samples.data() + 1, 9000, 2), 1e-6);

    const char* noise = R"({"length": 0.2, "layers": [{"type": "noise"}]})";
    // The vectors are compared value for value: one seed must repeat its noise exactly, and
    // another must change it.
    EXPECT_EQ(Render(noise, 5).samples, Render(noise, 5).samples);
    EXPECT_NE(Render(noise, 5).samples, Render(noise, 6).samples);
}

// ---------------------------------------------------------- the game's sounds --

class AudioSynthLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEngineComponents(); }

    // Reads the recipe file directly, so that a clip can be held against what its JSON says. The
    // prefix of the resource path is swapped for the sounds folder and .json is added.
    static Json Recipe(const std::string& path) {
        std::ifstream in(SoundLibrary::Folder() + "/" + path.substr(SoundLibrary::Prefix.size()) + ".json");
        return Json::parse(in);
    }

    World world;
};

/// A short summary of a clip: loudness and zero-crossing rate in 16 slices.
std::vector<double> Fingerprint(const AudioClip& clip) {
    // Only the first channel is read. Each slice adds its loudness and its crossing rate, so a
    // print has 32 numbers whatever the clip's length, and two prints can be compared entry by
    // entry.
    std::vector<double> out;
    const auto data = clip.data();
    const std::size_t frames = static_cast<std::size_t>(clip.samples()), ch = static_cast<std::size_t>(clip.channels());
    for (int k = 0; k < 16; ++k) {
        // Multiplying before dividing makes the slices meet without gaps and the last one end at
        // `frames`: 100 frames give 0–6, 6–12 and so on up to 93–100. The clip needs at least 16
        // frames, or a slice would be empty.
        const std::size_t from = frames * k / 16, to = frames * (k + 1) / 16;
        double sum = 0;
        int zc = 0;
        for (std::size_t i = from; i < to; ++i) {
            sum += double(data[i * ch]) * data[i * ch];
            if (i > from) zc += (data[(i - 1) * ch] < 0) != (data[i * ch] < 0);
        }
        out.push_back(std::sqrt(sum / double(to - from)));
        out.push_back(double(zc) / double(to - from));
    }
    return out;
}

TEST_F(AudioSynthLibrary, EveryRecipeRendersADistinctAudibleClipOfItsLength) {
    const auto paths = SoundLibrary::List();
    ASSERT_GE(paths.size(), 44u + 3u + 5u);
    LogCapture log;
    // The count must match the list, so that not one recipe failed to render.
    EXPECT_EQ(SoundLibrary::Preload(), static_cast<int>(paths.size()));
    std::map<std::string, std::vector<double>> prints;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto* clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        const Json recipe = Recipe(path);
        EXPECT_NEAR(clip->length(), recipe["length"].get<double>(), 1.0 / SoundSynth::Rate);
        EXPECT_EQ(clip->frequency(), 48000);
        EXPECT_EQ(clip->name(), path.substr(path.rfind('/') + 1));
        const double rms = Rms(clip->data().data(), clip->data().size());
        EXPECT_GT(rms, 0.02);
        float peak = 0;
        for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0f);
        prints[path] = Fingerprint(*clip);
    }
    for (auto a = prints.begin(); a != prints.end(); ++a)
        for (auto b = std::next(a); b != prints.end(); ++b) {
            double diff = 0;
            // The largest gap over the 32 entries decides: two sounds count as distinct once a
            // single slice differs enough in loudness or crossing rate. Starting b after a
            // compares each pair once.
            for (std::size_t i = 0; i < a->second.size(); ++i) diff = std::max(diff, std::fabs(a->second[i] - b->second[i]));
            EXPECT_GT(diff, 1e-3) << a->first << " and " << b->first << " sound the same";
        }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

/// The biggest step between neighbouring samples, not counting the top 1%.
double TypicalStep(const AudioClip& clip, int channel) {
    const auto d = clip.data();
    const std::size_t ch = static_cast<std::size_t>(clip.channels());
    std::vector<float> steps;
    for (std::size_t i = 1; i < static_cast<std::size_t>(clip.samples()); ++i)
        steps.push_back(std::fabs(d[i * ch + channel] - d[(i - 1) * ch + channel]));
    // nth_element puts only this one value in its sorted place, which is cheaper than a full sort.
    // With 200 steps it is index 198, so the few biggest jumps, such as sharp attacks, don't set
    // the measure. The clip needs at least two frames.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    return steps[steps.size() * 99 / 100];
}

TEST_F(AudioSynthLibrary, MusicAndBandLoopsJoinWithoutAClick) {
    std::vector<std::string> music, band;
    for (const auto& p : SoundLibrary::List()) {
        if (p.starts_with("Sounds/Music/")) music.push_back(p);
        if (p.starts_with("Sounds/Band/")) band.push_back(p);
    }
    // These counts are exact: a new music or band recipe has to be counted here too.
    ASSERT_EQ(music.size(), 3u);
    ASSERT_EQ(band.size(), 5u);
    std::vector<float> bandLengths;
    for (const auto& path : music) EXPECT_GE(Resources::Load<AudioClip>(path)->length(), 20.0f) << path;
    for (const auto& path : band) bandLengths.push_back(Resources::Load<AudioClip>(path)->length());
    for (float l : bandLengths) EXPECT_EQ(l, bandLengths.front()) << "the band plays in sync";

    std::vector<std::string> loops = music;
    loops.insert(loops.end(), band.begin(), band.end());
    for (const auto& path : loops) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Recipe(path).value("loop", false));
        const AudioClip& clip = *Resources::Load<AudioClip>(path);
        const auto d = clip.data();
        const std::size_t ch = static_cast<std::size_t>(clip.channels()), last = static_cast<std::size_t>(clip.samples()) - 1;
        for (std::size_t c = 0; c < ch; ++c) {
            // The seam is the jump from the last sample back to the first, taken for each channel.
            // It must be small in itself and no bigger than the steps the clip makes anyway; in a
            // smooth clip even a jump well under 0.05 could be heard as a click.
            const double seam = std::fabs(d[last * ch + c] - d[c]);
            EXPECT_LT(seam, 0.05);
            EXPECT_LE(seam, TypicalStep(clip, static_cast<int>(c)) + 1e-4);
        }
    }
}

TEST_F(AudioSynthLibrary, SoundsAreSharedResourcesByPath) {
    auto* tap = Resources::Load<AudioClip>("Sounds/OnTapSound");
    ASSERT_NE(tap, nullptr);
    // The same pointer, not just equal samples: a second load hands out the clip that is already
    // there.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/OnTapSound"), tap);
    EXPECT_EQ(tap->name(), "OnTapSound");
    EXPECT_EQ(Resources::PathOf(tap), "Sounds/OnTapSound");
    LogCapture quiet;
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/NoSuchSound"), nullptr);
    // Joined to the sounds folder as a file path, this would lead back to OnTapSound.json. It must
    // still fail, so that a sound can't be loaded under a second name.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/../sounds/OnTapSound"), nullptr);
}

} // namespace
