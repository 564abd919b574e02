#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A sound: interleaved float PCM, mono or stereo. A resource, usually
/// rendered from a recipe in data/sounds (SoundLibrary). Its length and
/// channels are known from the start; its samples may come later, from a
/// render made the first time anything reads them (the world's thread).
class AudioClip final : public Object {
public:
    /// Gives the samples of a deferred clip, frames × channels of them;
    /// fewer (a failed render) leave the rest silent.
    using SampleSource = std::function<std::vector<float>()>;

    /// A silent clip of `lengthSamples` frames; fill it with SetData.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    /// Takes over interleaved samples (frames × channels of them).
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);
    /// A clip of `lengthSamples` frames whose samples `source` gives when
    /// first read.
    static std::unique_ptr<AudioClip> Deferred(std::string name, int lengthSamples, int channels, int frequency,
                                               SampleSource source);

    /// Frames (one value per channel each).
    int samples() const { return frames; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    /// Seconds.
    float length() const { return rate > 0 ? static_cast<float>(static_cast<double>(frames) / rate) : 0.0f; }

    /// The samples are in memory (a deferred clip only after something read them).
    bool dataLoaded() const { return !source; }
    /// Gets a deferred clip's samples now; at once when they are in memory.
    void LoadData() const;

    /// Interleaved samples, frames × channels; loads them first.
    std::span<const float> data() const {
        LoadData();
        return pcm;
    }
    /// Copies interleaved samples in from frame `offsetSamples`; false when they do not fit.
    bool SetData(std::span<const float> interleaved, int offsetSamples = 0);
    /// Copies interleaved samples out from frame `offsetSamples`; false when out of range.
    bool GetData(std::span<float> interleaved, int offsetSamples = 0) const;

private:
    AudioClip() = default;
    mutable std::vector<float> pcm;
    mutable SampleSource source; // empty once the samples are in pcm
    int frames = 0;
    int channelCount = 1;
    int rate = 48000;
};

} // namespace engine
