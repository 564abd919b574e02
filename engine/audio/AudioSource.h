#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioMixer;

/// Plays a clip into the mixer. Playback advances with the frame clock
/// (unscaled), whichever output is open, so a 1.5 s clip is over after
/// 1.5 s of frames in a headless run too.
class AudioSource : public Component {
public:
    static void Fields(FieldTable<AudioSource>& t);

    Ref<AudioClip> clip;
    /// 0–1; SetVolume clamps, the mixer clamps what is written here directly.
    float volume = 1.0f;
    /// Playback speed: 2 plays twice as fast, one octave up. 0–3; 0 holds.
    float pitch = 1.0f;
    bool loop = false;
    /// Silent, but time still runs.
    bool mute = false;
    /// Starts the clip when the source is enabled.
    bool playOnAwake = true;
    /// Kept for data files; every source is mixed.
    int priority = 128;
    /// Kept for data files; sounds are not placed in space.
    float spatialBlend = 0.0f;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;

    float GetVolume() const { return volume; }
    void SetVolume(float value);

    /// From the start, or from `time` when it was set while stopped; resumes
    /// a paused source. Without a clip nothing plays.
    void Play();
    void Pause();
    void UnPause();
    /// Also ends the one-shots; the position goes back to 0.
    void Stop();
    /// Plays `oneShot` over whatever the source plays, at volume × volumeScale.
    /// Up to 8 at once per source; a ninth replaces the oldest.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    /// Playing the clip or a one-shot; false while paused.
    bool isPlaying() const { return !paused && (playing || oneShots > 0); }
    bool isPaused() const { return paused; }
    /// Playback position in seconds.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const { return static_cast<int>(cursor >> 32); }
    void SetTimeSamples(int frame);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class AudioMixer;
    struct OneShot {
        Ref<AudioClip> clip;
        std::uint64_t cursor = 0;
        float gain = 0.0f;
        bool active = false;
    };

    /// Loads a deferred clip's samples when the output will read them.
    void Ready(const AudioClip* c) const;
    void RefreshShownTime();
    void Finished();

    std::uint64_t cursor = 0;        // clip frames, 32.32 fixed point
    const AudioClip* started = nullptr; // the clip Play() started
    std::array<OneShot, 8> shots{};
    int oneShots = 0;
    bool playing = false;
    bool paused = false;
    float shownTime = 0.0f;
    AudioMixer* mixer = nullptr; // while enabled
    int mixerSlot = -1;
};

} // namespace engine
