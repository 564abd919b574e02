/*
 * Checks when an AudioClip gets its samples: from a source called late, or from the sound library,
 * whose clips know their shape before they are rendered. The first tests use a source that counts
 * its calls, so a second render would show. The library tests load paths through Resources,
 * compare the samples with a direct render, and play the clips: the null output leaves them
 * unrendered, while a tapped mix has them rendered at Play.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRenderQueue.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// ------------------------------------------------------- deferred clips --

/// A stereo clip of 4 frames whose samples come from a source that counts its calls.
class DeferredClip : public ::testing::Test {
protected:
    // The shape is fixed at 4 frames × 2 channels = 8 floats whatever the size of `samples`, so a
    // test can hand over too few or too many. The source captures `this` to count, so it must not
    // be called once the fixture is gone.
    std::unique_ptr<AudioClip> Make(std::vector<float> samples) {
        return AudioClip::Deferred("later", 4, 2, 48000, [this, samples] {
            ++renders;
            return samples;
        });
    }
    const std::vector<float> full{1, 2, 3, 4, 5, 6, 7, 8};
    int renders = 0;
};

TEST_F(DeferredClip, KnowsItsShapeBeforeItsSamples) {
    auto clip = Make(full);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 48000);
    EXPECT_FALSE(clip->dataLoaded());
    EXPECT_EQ(renders, 0);
}

TEST_F(DeferredClip, EveryReaderLoadsTheSamplesOnce) {
    enum class Reader { Data, GetData, SetData, LoadData };
    for (Reader reader : {Reader::Data, Reader::GetData, Reader::SetData, Reader::LoadData}) {
        SCOPED_TRACE(static_cast<int>(reader));
        // The counter belongs to the fixture, so it starts again for each reader's clip.
        renders = 0;
        auto clip = Make(full);
        std::vector<float> expected = full;
        std::vector<float> out(2);
        switch (reader) {
        case Reader::Data: EXPECT_EQ(clip->data().size(), 8u); break;
        case Reader::GetData:
            // The offset counts frames, not floats: frame 3 of a stereo clip starts at float 6,
            // which holds 7 and 8.
            ASSERT_TRUE(clip->GetData(out, 3));
            EXPECT_EQ(out, (std::vector<float>{7, 8}));
            break;
        case Reader::SetData: // written over the rendered samples, not over silence
            ASSERT_TRUE(clip->SetData(std::vector<float>{0, 0}, 1));
            // Frame 1 is floats 2 and 3.
            expected[2] = expected[3] = 0;
            break;
        case Reader::LoadData: clip->LoadData(); break;
        }
        EXPECT_TRUE(clip->dataLoaded());
        EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), expected.begin(), expected.end()));
        // A load after the first must not call the source again: the reader, the data() calls
        // above and this one share a single render.
        clip->LoadData();
        EXPECT_EQ(renders, 1);
    }
}

TEST_F(DeferredClip, ASourceGivingTooFewOrTooManySamplesStillFillsTheClipExactly) {
    const std::pair<std::vector<float>, std::vector<float>> cases[] = {
        {{}, {0, 0, 0, 0, 0, 0, 0, 0}},                                // a failed render: silence
        {{1, 2, 3}, {1, 2, 3, 0, 0, 0, 0, 0}},                         // short: the rest silent
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8}},  // long: cut to the clip
    };
    for (const auto& [given, held] : cases) {
        auto clip = Make(given);
        // With both ends given, std::equal compares the lengths too, so a clip of the wrong size
        // fails here.
        EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), held.begin(), held.end()));
    }
    // Without a source there is nothing to wait for, so the clip counts as loaded from the start,
    // with 3 frames × 1 channel.
    auto none = AudioClip::Deferred("none", 3, 1, 48000, nullptr);
    EXPECT_TRUE(none->dataLoaded());
    EXPECT_EQ(none->data().size(), 3u);
}

// ------------------------------------------------- the library's sounds --

RenderedSound Inline(const std::string& path) {
    RenderedSound out;
    std::string error;
    // An ASSERT needs a function that returns void, so a failed render is only recorded and `out`
    // is returned as it stands.
    EXPECT_TRUE(SoundLibrary::RenderPath(path, out, error)) << error;
    return out;
}

class LibraryClip : public audiotest::AudioFixture {
protected:
    static constexpr const char* Effect = "Sounds/OnTapSound";

    AudioClip* Load(const std::string& path) { return Resources::Load<AudioClip>(path); }
};

TEST_F(LibraryClip, LoadsWithItsLengthAndChannelsAndRendersTheSameSamplesWhenRead) {
    LogCapture log;
    for (const std::string& path : SoundLibrary::List()) {
        SCOPED_TRACE(path);
        AudioClip* clip = Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->dataLoaded());
        const RenderedSound expected = Inline(path);
        EXPECT_EQ(clip->samples(), expected.frames);
        EXPECT_EQ(clip->channels(), expected.channels);
        // Asking for the shape must not have caused a render; the first data() call below does.
        EXPECT_FALSE(clip->dataLoaded());
        EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), expected.samples.begin(), expected.samples.end()));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LibraryClip, PreloadedSoundsLoadWithTheirSamples) {
    SoundLibrary::Preload(2);
    AudioClip* clip = Load(Effect);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->dataLoaded());
    const RenderedSound expected = Inline(Effect);
    EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), expected.samples.begin(), expected.samples.end()));
}

TEST_F(LibraryClip, PlayedToItsEndOnTheNullOutputItIsNeverRendered) {
    AudioClip* clip = Load(Effect);
    AudioClip* shot = Load("Sounds/GenericButton");
    ASSERT_TRUE(clip && shot);
    ASSERT_EQ(AudioOutput::Current(), AudioOutputKind::Null);
    AudioSource* s = Source(clip);
    s->Play();
    s->PlayOneShot(shot);
    // Halfway through the longer of the two sounds at least that one is still going, so the source
    // is playing. The second half plus 0.05 s takes both past their ends.
    FrameLoop::RunSeconds(0.5f * std::max(clip->length(), shot->length()));
    EXPECT_TRUE(s->isPlaying());
    FrameLoop::RunSeconds(0.5f * std::max(clip->length(), shot->length()) + 0.05f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(clip->dataLoaded());
    EXPECT_FALSE(shot->dataLoaded());
}

TEST_F(LibraryClip, PlayedWhileTheMixIsHeardItIsRenderedBeforeTheFirstBlock) {
    AudioClip* clip = Load(Effect);
    AudioClip* shot = Load("Sounds/GenericButton");
    ASSERT_TRUE(clip && shot);
    // The tap has to be in place before Play: once the mix is listened to, starting a sound loads
    // its samples, as the checks before the first frame show.
    Tap();
    AudioSource* s = Source(clip);
    s->Play();
    s->PlayOneShot(shot);
    EXPECT_EQ(AudioOutput::framesMixed(), 0);
    EXPECT_TRUE(clip->dataLoaded());
    EXPECT_TRUE(shot->dataLoaded());
    FrameLoop::RunSeconds(0.1f);
    EXPECT_GT(*std::max_element(left.begin(), left.end()), 0.05f);
}

TEST_F(LibraryClip, ARecipeThatRendersSilenceLoadsButLogsWhenRead) {
    testsupport::TempDir data;
    data.Write("sounds/Quiet.json", R"({"length": 0.25, "layers": [{"type": "tone", "gain": 0}]})");
    // Held by pointer so that the override can end before the final ResetForTests, not at the end
    // of the scope.
    auto dir = std::make_unique<testsupport::EnvOverride>("PLAYHOUSE_DATA", data.path.string());
    Application::ResetForTests();
    LogCapture log;
    AudioClip* clip = Load("Sounds/Quiet");
    ASSERT_NE(clip, nullptr);
    // 0.25 s × 48000 = 12000 frames, known without a render. There is no error yet, because
    // silence shows only in the rendered samples.
    EXPECT_EQ(clip->samples(), 12000);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(clip->data().size(), 12000u);
    EXPECT_TRUE(std::all_of(clip->data().begin(), clip->data().end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(log.Count(LogLevel::Error, "Quiet.json: the recipe renders silence"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    dir.reset();
    Application::ResetForTests();
}

} // namespace
