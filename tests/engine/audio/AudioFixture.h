/*
 * Gives the audio tests their common ground: a world with a listener, clips computed sample by
 * sample, sources to play them and a recording of the mix. A test makes a clip with Clip, hands it
 * to Source, plays it and steps the frame loop; after Tap, the mixed frames collect in left and
 * right.
 */
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"

namespace audiotest {

constexpr int Rate = engine::AudioOutput::SampleRate;

/// A world with a listener, clips made in code and a tap on the mix.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        // Volume and pause are static and outlive a test, so they are set here and put back in
        // TearDown.
        engine::AudioListener::volume = 1.0f;
        engine::AudioListener::pause = false;
        world.CreateScene("Audio");
        listener = engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
    }
    void TearDown() override {
        engine::AudioListener::volume = 1.0f;
        engine::AudioListener::pause = false;
    }

    /// A mono clip of `seconds` whose samples come from `value(frame)`.
    engine::AudioClip* Clip(float seconds, const std::function<float(int)>& value = [](int) { return 0.5f; },
                            std::string name = "clip") {
        // Rounded, because a float product can land just below a whole number of frames.
        const int frames = static_cast<int>(std::lround(seconds * Rate));
        std::vector<float> pcm(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = value(i);
        clips.push_back(engine::AudioClip::FromSamples(std::move(name), std::move(pcm), 1, Rate));
        return clips.back().get();
    }

    engine::AudioSource* Source(engine::AudioClip* clip = nullptr, const std::string& name = "Speaker") {
        auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        s->clip = clip;
        return s;
    }

    /// Records every mixed frame (left channel; right too when asked).
    void Tap() {
        // Samples come interleaved: frame 2 is stereo[4] and stereo[5]. Both vectors keep growing
        // until a test clears them.
        engine::AudioOutput::SetMonitor([this](const float* stereo, int frames) {
            for (int i = 0; i < frames; ++i) {
                left.push_back(stereo[2 * i]);
                right.push_back(stereo[2 * i + 1]);
            }
        });
    }

    engine::World world;
    engine::AudioListener* listener = nullptr;
    // Owns what Clip hands out as raw pointers; these stay valid when the vector grows.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<float> left, right;
};

} // namespace audiotest
