#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioDevice;
class AudioListener;
class AudioSource;

/// Per-world mixer (World::Service): sums every enabled, playing, unmuted
/// source once per frame and hands the block to the open output. Each frame
/// mixes exactly the frame's unscaled duration of samples.
class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The current world's mixer.
    static AudioMixer& Current();

    /// Mixes `frames` output frames now (the frame hook calls it).
    void Render(std::int64_t frames);

    AudioOutputKind Open(AudioOutputKind kind);
    AudioOutputKind kind() const { return device ? AudioOutputKind::Sdl : AudioOutputKind::Null; }
    void Close();
    bool Drain(double maxSeconds);
    std::int64_t framesMixed() const { return mixed; }
    std::int64_t framesDropped() const;
    void SetMonitor(std::function<void(const float*, int)> m) { monitor = std::move(m); }
    /// The mix reads clip samples: a device or a monitor is open. Without
    /// either, playing only moves time on by the clip's length.
    bool wantsSamples() const { return device || monitor; }

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void ListenerChanged(int delta);
    int listeners() const { return listenerCount; }

    static constexpr int Block = 1024;

private:
    void OnFrame();
    void RenderBlock(int frames);
    void Advance(AudioSource& s, int frames, float* out, float gain);

    std::vector<AudioSource*> sources;
    std::unique_ptr<AudioDevice> device;
    std::function<void(const float*, int)> monitor;
    std::vector<float> scratch;
    double owed = 0.0; // fraction of a frame carried to the next
    std::int64_t mixed = 0;
    int listenerCount = 0;
    bool warnedListeners = false;
};

} // namespace engine
