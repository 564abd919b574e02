#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A sound in memory: interleaved float PCM, mono or stereo. A resource,
/// usually rendered from a recipe in data/sounds (SoundLibrary).
class AudioClip final : public Object {
public:
    /// A silent clip of `lengthSamples` frames; fill it with SetData.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    /// Takes over interleaved samples (frames × channels of them).
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);

    /// Frames (one value per channel each).
    int samples() const { return frames; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    /// Seconds.
    float length() const { return rate > 0 ? static_cast<float>(static_cast<double>(frames) / rate) : 0.0f; }

    /// Interleaved samples, frames × channels.
    std::span<const float> data() const { return pcm; }
    /// Copies interleaved samples in from frame `offsetSamples`; false when they do not fit.
    bool SetData(std::span<const float> interleaved, int offsetSamples = 0);
    /// Copies interleaved samples out from frame `offsetSamples`; false when out of range.
    bool GetData(std::span<float> interleaved, int offsetSamples = 0) const;

private:
    AudioClip() = default;
    std::vector<float> pcm;
    int frames = 0;
    int channelCount = 1;
    int rate = 48000;
};

} // namespace engine
