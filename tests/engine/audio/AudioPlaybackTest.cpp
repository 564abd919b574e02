/*
 * Checks how an AudioSource plays in game time: where its cursor stands, what starts, holds and
 * ends it, and what reaches the mix. The AudioPlayback tests play clips made by the fixture, step
 * the frame loop and read time(), isPlaying() or the tapped samples. The AudioOutputs tests set up
 * their own worlds and look at the output itself: null and mixed playback must move cursors alike,
 * a missing device falls back to null, and a runner setting picks the output.
 */
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/audio/AudioMixer.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/platform/RunnerSettings.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;
using audiotest::Rate;

namespace {

class AudioPlayback : public audiotest::AudioFixture {};

constexpr float Frame = 0.01f; // 480 samples: whole frames land on the edges tested

struct LengthCase {
    float pitch;
    float stillPlayingAt, stoppedBy;
};

TEST_F(AudioPlayback, ANonLoopingClipStopsAfterItsLengthOverPitch) {
    // 1.5 s at pitch 2 ends after 0.75 s, at pitch 0.5 after 3 s. Each pair of times lies one 10
    // ms frame before and after that moment.
    const LengthCase cases[] = {{1.0f, 1.49f, 1.51f}, {2.0f, 0.74f, 0.76f}, {0.5f, 2.99f, 3.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch);
        AudioSource* s = Source(Clip(1.5f));
        s->pitch = c.pitch;
        s->Play();
        const float start = Time::unscaledTime();
        FrameLoop::RunSeconds(c.stillPlayingAt, Frame);
        EXPECT_TRUE(s->isPlaying());
        // time() counts seconds of the clip, not of play, hence the factor: 0.74 s at pitch 2
        // reads 1.48.
        EXPECT_NEAR(s->time(), (Time::unscaledTime() - start) * c.pitch, 1e-3f);
        FrameLoop::RunSeconds(c.stoppedBy - c.stillPlayingAt, Frame);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f) << "a finished clip rewinds";
    }
}

TEST_F(AudioPlayback, ALoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = Source(Clip(1.5f));
    s->loop = true;
    s->Play();
    FrameLoop::RunSeconds(2.0f, Frame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1.0f / Rate);
    s->pitch = 2.0f;
    FrameLoop::RunSeconds(0.75f, Frame); // 1.5 s of clip: once round again
    EXPECT_TRUE(s->isPlaying());
    // At pitch 2 each output sample moves the cursor by two clip samples, so the tolerance doubles
    // as well.
    EXPECT_NEAR(s->time(), 0.5f, 2.0f / Rate);
}

TEST_F(AudioPlayback, MuteSilencesButTimeRuns) {
    Tap();
    AudioSource* s = Source(Clip(1.5f));
    s->mute = true;
    s->Play();
    FrameLoop::RunSeconds(1.0f, Frame);
    EXPECT_NEAR(s->time(), 1.0f, 1.0f / Rate);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0.0f);
    // 1.51 s in all passes the end, so a muted clip finishes just as a heard one does.
    FrameLoop::RunSeconds(0.51f, Frame);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlayback, PauseHoldsStopRewindsPlayRestartsSetTimeSeeks) {
    AudioSource* s = Source(Clip(2.0f));
    s->Play();
    FrameLoop::RunSeconds(0.5f, Frame);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    FrameLoop::RunSeconds(1.0f, Frame);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    FrameLoop::RunSeconds(0.25f, Frame);
    EXPECT_NEAR(s->time(), 0.75f, 1e-4f);

    s->Play(); // playing: from the start again
    EXPECT_EQ(s->time(), 0.0f);
    FrameLoop::RunSeconds(0.2f, Frame);
    s->Pause();
    s->Play(); // paused: resumes
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // A seek on a stopped source is kept for the next Play, which starts at 1.25 s and not at 0.
    // That leaves 0.75 s of the clip: 0.5 s later it still plays, and 0.26 s more ends it.
    s->SetTime(1.25f);
    s->Play();
    FrameLoop::RunSeconds(0.5f, Frame);
    EXPECT_NEAR(s->time(), 1.75f, 1e-4f);
    FrameLoop::RunSeconds(0.26f, Frame);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlayback, WhatEndsAPlayingSource) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*act)(AudioSource*, AudioClip* other);
    };
    const Case cases[] = {
        {"another clip set", [](AudioSource* s, AudioClip* other) { s->clip = other; }},
        {"clip set to none", [](AudioSource* s, AudioClip*) { s->clip = nullptr; }},
        {"disabled", [](AudioSource* s, AudioClip*) { s->SetEnabled(false); }},
        {"object deactivated", [](AudioSource* s, AudioClip*) { s->gameObject()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = Source(Clip(1.0f));
        s->Play();
        FrameLoop::Run(3, Frame);
        c.act(s, Clip(1.0f));
        // The source is given one frame to notice the change; the test does not ask that it stops
        // at once.
        FrameLoop::Run(1, Frame);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(AudioPlayback, MixSumsSourcesWithTheirVolumesAndTheMaster) {
    Tap();
    AudioSource* a = Source(Clip(1.0f, [](int) { return 0.25f; }));
    AudioSource* b = Source(Clip(1.0f, [](int) { return 0.125f; }));
    a->SetVolume(0.5f);
    a->Play();
    b->Play();
    FrameLoop::Run(1, Frame);
    ASSERT_EQ(left.size(), 480u);
    // 0.25 × 0.5 + 0.125 = 0.25 from the two sources. With the master at 0.5, further down, the
    // same sum becomes 0.125.
    EXPECT_NEAR(left[100], 0.25f * 0.5f + 0.125f, 1e-6f);
    EXPECT_EQ(left[100], right[100]) << "mono clips go to both sides";

    AudioListener::volume = 0.5f;
    // Cleared so that index 100 falls in the new frame, mixed with the new master volume.
    left.clear();
    FrameLoop::Run(1, Frame);
    EXPECT_NEAR(left[100], (0.25f * 0.5f + 0.125f) * 0.5f, 1e-6f);

    a->SetVolume(3.0f);
    EXPECT_EQ(a->GetVolume(), 1.0f) << "volume is 0–1";
}

// The music fade of the rooms: one generic tween over the volume.
TEST_F(AudioPlayback, AVolumeFadeReachesZeroInItsTimeAndIsHeard) {
    Tap();
    AudioSource* s = Source(Clip(3.0f, [](int) { return 0.5f; }));
    s->loop = true;
    s->Play();
    // The tween takes the volume from where it is to 0 in 0.5 s. The first checks fall at 0.25 s,
    // in the middle of the fade, the last at 0.51 s, just past its end.
    Tween::To(s, [s] { return s->GetVolume(); }, [s](float v) { s->SetVolume(v); }, 0.0f, 0.5f);
    FrameLoop::RunSeconds(0.25f, Frame);
    EXPECT_GT(s->GetVolume(), 0.0f);
    EXPECT_LT(s->GetVolume(), 1.0f);
    // The clip is a steady 0.5, so a value strictly between 0 and 0.5 shows that the fade reaches
    // the mix and not just the property.
    const float halfway = left.back();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.5f);
    FrameLoop::RunSeconds(0.26f, Frame);
    EXPECT_EQ(s->GetVolume(), 0.0f);
    EXPECT_EQ(left.back(), 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "a faded source still plays";
}

TEST_F(AudioPlayback, PitchResamplesTheClip) {
    Tap();
    const int n = Rate; // a ramp 0 → 1 over one second
    AudioSource* s = Source(Clip(1.0f, [n](int i) { return static_cast<float>(i) / n; }));
    s->pitch = 2.0f;
    s->Play();
    FrameLoop::Run(1, Frame);
    // Clip sample i holds i / n, so a mixed value tells which position was read: output sample 100
    // at pitch 2 comes from clip sample 200.
    for (int k : {0, 1, 100, 479}) EXPECT_NEAR(left[static_cast<std::size_t>(k)], 2.0f * k / n, 1e-6f) << k;
    s->pitch = 0.5f;
    left.clear();
    FrameLoop::Run(1, Frame);
    // Halfway between samples: interpolated.
    EXPECT_NEAR(left[1], (960.0f + 0.5f) / n, 1e-6f);
}

TEST_F(AudioPlayback, WithoutAListenerNothingIsHeardButTimeRuns) {
    Tap();
    listener->SetEnabled(false);
    AudioSource* s = Source(Clip(1.0f));
    s->Play();
    FrameLoop::RunSeconds(0.5f, Frame);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0.0f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
}

TEST_F(AudioPlayback, ListenerPauseHoldsEverySource) {
    AudioSource* s = Source(Clip(1.0f));
    s->Play();
    FrameLoop::RunSeconds(0.2f, Frame);
    AudioListener::pause = true;
    FrameLoop::RunSeconds(0.5f, Frame);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    // Unlike Pause on the source itself, the listener's pause leaves isPlaying() true; only the
    // cursor stands still.
    EXPECT_TRUE(s->isPlaying());
    AudioListener::pause = false;
    FrameLoop::RunSeconds(0.2f, Frame);
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
}

TEST_F(AudioPlayback, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    Tap();
    AudioSource* s = Source();
    s->SetVolume(0.5f);
    AudioClip* blip = Clip(0.1f, [](int) { return 0.4f; });
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip, 1.0f);
    EXPECT_TRUE(s->isPlaying());
    FrameLoop::Run(1, Frame);
    // Each one-shot has its own scale on top of the source's volume: 0.4 × 0.5 × 1.5 = 0.3. This
    // source has no clip, so the one-shots alone keep it playing.
    EXPECT_NEAR(left[10], 0.4f * 0.5f * (0.5f + 1.0f), 1e-6f);
    FrameLoop::RunSeconds(0.1f, Frame);
    EXPECT_FALSE(s->isPlaying());

    s->PlayOneShot(blip);
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "Stop ends one-shots too";
}

TEST_F(AudioPlayback, FramesMixedFollowGameTimeWhateverTheFrameLength) {
    const std::int64_t before = AudioOutput::framesMixed();
    FrameLoop::RunSeconds(1.0f, 1.0f / 60.0f);
    FrameLoop::Run(7, 0.0137f);
    const double seconds = 1.0 + 7 * static_cast<double>(0.0137f);
    // A step of 0.0137 s is 657.6 frames. The total of about 52603 may be off by one at most, so
    // the part-frames must carry over from step to step; dropped each time, they would add up to
    // about 4.
    EXPECT_NEAR(static_cast<double>(AudioOutput::framesMixed() - before), seconds * Rate, 1.0);
}

// The null output only moves cursors; the mix reads every sample. Both must
// land on the same sample after odd frame lengths, pitches and loops.
TEST(AudioOutputs, NullAndMixedPlaybackAgreeToTheSample) {
    RegisterEngineComponents();
    auto run = [](bool mixSamples) {
        World world;
        world.CreateScene("Audio");
        GameObject::Create("Ear")->AddComponent<AudioListener>();
        // An empty monitor is enough to have the samples mixed; what it receives does not matter
        // here.
        if (mixSamples) AudioOutput::SetMonitor([](const float*, int) {});
        auto clip = AudioClip::FromSamples("c", std::vector<float>(30011, 0.1f), 1, Rate);
        std::vector<int> at;
        auto* looping = GameObject::Create("A")->AddComponent<AudioSource>();
        auto* once = GameObject::Create("B")->AddComponent<AudioSource>();
        looping->clip = clip.get();
        looping->loop = true;
        looping->pitch = 1.37f;
        once->clip = clip.get();
        once->pitch = 0.83f;
        looping->Play();
        once->Play();
        // Steps cycle from 11.3 to 14.1 ms and add up to 0.889 s. At pitch 1.37 the looping source
        // passes the end of its 30011 samples once; at 0.83 the other one finishes after about
        // 0.75 s.
        for (int f = 0; f < 70; ++f) {
            FrameLoop::Step(0.0113f + 0.0007f * static_cast<float>(f % 5));
            at.push_back(looping->timeSamples());
            // -1 marks a finished source, since a finished clip rewinds and its position would
            // look like one at the start.
            at.push_back(once->isPlaying() ? once->timeSamples() : -1);
        }
        return at;
    };
    const auto nullRun = run(false), mixedRun = run(true);
    EXPECT_EQ(nullRun, mixedRun);
    EXPECT_EQ(nullRun.back(), -1) << "the one-off source finished within the run";
}

TEST(AudioOutputs, ANoDeviceFallsBackToNullWithOneWarning) {
    World world;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may make the pointer from getenv invalid; later `old` only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    // Open returns the kind that is really in use, not the one asked for: SDL knows no driver of
    // this name, so the device can't be opened.
    EXPECT_EQ(AudioOutput::Open(AudioOutputKind::Sdl), AudioOutputKind::Null);
    EXPECT_EQ(AudioOutput::Current(), AudioOutputKind::Null);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Audio] No sound device"));
    EXPECT_TRUE(AudioOutput::Drain(0.1f));
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioOutputs, TheAudioRunnerSettingTakesNullOrSdl) {
    World world;
    RegisterEngineComponents();
    LogCapture log;
    EXPECT_TRUE(RunnerSettings::Apply("audio", "null"));
    // Capitals make no difference to the value, while an unknown one is refused with false and one
    // logged error.
    EXPECT_TRUE(RunnerSettings::Apply("audio", "NULL"));
    EXPECT_EQ(AudioOutput::Current(), AudioOutputKind::Null);
    EXPECT_FALSE(RunnerSettings::Apply("audio", "loud"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
