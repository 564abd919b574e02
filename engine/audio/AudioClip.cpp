/*
 * Holds interleaved samples, either filled at creation or fetched from a source function on first
 * access. The factories all go through Create, which settles channels and rate, and every read or
 * write of samples calls LoadData first. The frame count is fixed when the clip is made, and the
 * sample buffer is always fitted to it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    // Out-of-range values are corrected with a warning instead of failing, so a clip always comes
    // back.
    clip->channelCount = std::clamp(channels, 1, 2);
    clip->rate = std::max(frequency, 1);
    clip->frames = std::max(lengthSamples, 0);
    clip->pcm.assign(static_cast<std::size_t>(clip->frames) * clip->channelCount, 0.0f);
    if (channels != clip->channelCount || frequency != clip->rate)
        Debug::LogWarning("AudioClip '" + clip->name() + "': channels and frequency clamped to " +
                          std::to_string(clip->channelCount) + " and " + std::to_string(clip->rate));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    // Created with no frames, just to settle name, channels and rate; the real count follows from
    // the data.
    std::unique_ptr<AudioClip> clip = Create(std::move(name), 0, channels, frequency);
    clip->frames = static_cast<int>(interleaved.size() / static_cast<std::size_t>(clip->channelCount));
    // Cuts off an incomplete last frame: 5 values in stereo make 2 frames and keep 4 values.
    interleaved.resize(static_cast<std::size_t>(clip->frames) * clip->channelCount);
    clip->pcm = std::move(interleaved);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Deferred(std::string name, int lengthSamples, int channels, int frequency,
                                               SampleSource source) {
    std::unique_ptr<AudioClip> clip = Create(std::move(name), 0, channels, frequency);
    clip->frames = std::max(lengthSamples, 0);
    clip->source = std::move(source);
    // With no source there is nothing to wait for, so the clip is silent and counts as loaded.
    if (!clip->source) clip->pcm.assign(static_cast<std::size_t>(clip->frames) * clip->channelCount, 0.0f);
    return clip;
}

void AudioClip::LoadData() const {
    if (!source) return;
    std::vector<float> samples = source();
    samples.resize(static_cast<std::size_t>(frames) * channelCount, 0.0f); // every read stays inside the clip
    pcm = std::move(samples);
    // Clearing the source marks the clip as loaded, so it is called only once.
    source = nullptr;
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
    if (offsetSamples < 0) return false;
    LoadData(); // written over what the clip already holds
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * channelCount;
    // All or nothing: data that would run past the end is refused and nothing is copied.
    if (start + interleaved.size() > pcm.size()) return false;
    std::copy(interleaved.begin(), interleaved.end(), pcm.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

bool AudioClip::GetData(std::span<float> interleaved, int offsetSamples) const {
    if (offsetSamples < 0) return false;
    LoadData();
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * channelCount;
    if (start + interleaved.size() > pcm.size()) return false;
    std::copy_n(pcm.begin() + static_cast<std::ptrdiff_t>(start), interleaved.size(), interleaved.begin());
    return true;
}

} // namespace engine
