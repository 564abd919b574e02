/*
 * Plays sound through SDL and reads back what the device was given. Each test points SDL's disk
 * driver at a file in a temporary folder, opens the output, plays a clip, drains and closes, and
 * then measures the file as raw floats. The environment has to be set before Open, and the file is
 * read only after Close.
 */
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/scene/Resources.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

/// Sets an environment variable for the life of the object.
class EnvSet {
public:
    // `key` is kept as a pointer, so it must outlive the object, as a string literal does. The old
    // value is copied, and `had` tells an unset variable from an empty one.
    EnvSet(const char* key, const std::string& value) : name(key) {
        if (const char* old = std::getenv(key)) saved = old, had = true;
        setenv(key, value.c_str(), 1);
    }
    ~EnvSet() {
        if (had) setenv(name, saved.c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::string saved;
    bool had = false;
};

class AudioSdl : public audiotest::AudioFixture {};

// SDL's disk driver writes what the device plays to a file, in real time.
TEST_F(AudioSdl, PlayedSoundReachesTheDevice) {
    testsupport::TempDir dir;
    const std::string file = dir / "out.raw";
    EnvSet driver("SDL_AUDIODRIVER", "disk");
    EnvSet target("SDL_DISKAUDIOFILE", file);

    ASSERT_EQ(AudioOutput::Open(AudioOutputKind::Sdl), AudioOutputKind::Sdl);
    const float tone = 0.5f;
    AudioSource* s = Source(Clip(0.3f, [tone](int i) { return tone * static_cast<float>(std::sin(i * 2.0 * 3.14159265 * 440 / audiotest::Rate)); }));
    s->Play();
    FrameLoop::RunSeconds(0.3f, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
    // The frame loop can run ahead of the device, which works in real time, so Drain lets it catch
    // up before Close.
    EXPECT_TRUE(AudioOutput::Drain(3.0f));
    EXPECT_EQ(AudioOutput::framesDropped(), 0);
    AudioOutput::Close();
    EXPECT_EQ(AudioOutput::Current(), AudioOutputKind::Null);

    const std::string bytes = testsupport::ReadFile(file);
    // 0.3 s × 48000 frames × 2 channels × 4 bytes = 115200 bytes at least; silence around the tone
    // makes the file longer.
    ASSERT_GE(bytes.size(), sizeof(float) * 2 * 0.3 * audiotest::Rate);
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    const std::size_t n = bytes.size() / sizeof(float);
    double sum = 0, peak = 0;
    std::size_t loud = 0;
    for (std::size_t i = 0; i < n; ++i) {
        peak = std::max(peak, double(std::fabs(samples[i])));
        sum += double(samples[i]) * samples[i];
        loud += std::fabs(samples[i]) > 0.1f;
    }
    EXPECT_NEAR(peak, tone, 0.01);
    // About 0.3 s of the tone, both channels, apart from the silence around it.
    EXPECT_GT(loud, static_cast<std::size_t>(0.2 * audiotest::Rate * 2));
    EXPECT_GT(sum, 0.0);
}

TEST_F(AudioSdl, ASoundLibraryClipIsRenderedWhenPlayedOnTheDevice) {
    testsupport::TempDir dir;
    const std::string file = dir / "out.raw";
    EnvSet driver("SDL_AUDIODRIVER", "disk");
    EnvSet target("SDL_DISKAUDIOFILE", file);

    AudioClip* clip = Resources::Load<AudioClip>("Sounds/OnTapSound");
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->dataLoaded());
    ASSERT_EQ(AudioOutput::Open(AudioOutputKind::Sdl), AudioOutputKind::Sdl);
    AudioSource* s = Source(clip);
    s->Play();
    EXPECT_TRUE(clip->dataLoaded()); // before the first block is mixed
    FrameLoop::RunSeconds(clip->length() + 0.05f, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioOutput::Drain(3.0f));
    AudioOutput::Close();

    const std::string bytes = testsupport::ReadFile(file);
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    float peak = 0;
    for (std::size_t i = 0; i < bytes.size() / sizeof(float); ++i) peak = std::max(peak, std::fabs(samples[i]));
    EXPECT_GT(peak, 0.1f);
}

} // namespace
