/*
 * Keeps the playback state of one source: a main clip plus eight one-shot slots, each with its own
 * fixed-point cursor. Calls here only set flags and cursors; the mixer, a friend class, works on
 * the same state while the source is registered with it. The cursor has meaning only together with
 * `started`, the clip it belongs to.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
constexpr double FixedOne = 4294967296.0; // 2^32: cursor units per clip frame

// Exclusive end position: a 100-frame clip ends at 100 << 32. Null gives 0, which any cursor has
// already reached.
std::uint64_t EndOf(const AudioClip* c) { return c ? static_cast<std::uint64_t>(c->samples()) << 32 : 0; }
} // namespace

void AudioSource::Fields(FieldTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("priority", &AudioSource::priority);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("bypassEffects", &AudioSource::bypassEffects);
    t.Field("bypassListenerEffects", &AudioSource::bypassListenerEffects);
    t.Field("bypassReverbZones", &AudioSource::bypassReverbZones);
    t.State("isPlaying", &AudioSource::playing);
    t.State("time", &AudioSource::shownTime);
}

void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] Can't play the disabled audio source on '" +
                          (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    AudioClip* c = clip.get();
    // Resuming needs the same clip; if it was swapped during the pause, Play falls through and
    // starts the new one at 0.
    const bool resume = paused && playing && c == started;
    paused = false;
    if (resume) return;
    if (!c) {
        // A source without a clip plays silence: whatever it played ends.
        playing = false;
        started = nullptr;
        cursor = 0;
        RefreshShownTime();
        return;
    }
    Ready(c);
    // The cursor survives only when a stopped source was positioned on this same clip by SetTime
    // or SetTimeSamples. Playing again while playing restarts.
    if (playing || started != c || cursor >= EndOf(c)) cursor = 0;
    started = c;
    playing = true;
    RefreshShownTime();
}

void AudioSource::Pause() {
    // An idle source never becomes paused, so a later one-shot is not held by a stale flag.
    if (isPlaying()) paused = true;
}

void AudioSource::UnPause() { paused = false; }

void AudioSource::Stop() {
    playing = false;
    paused = false;
    started = nullptr;
    cursor = 0;
    for (auto& s : shots) s = OneShot{};
    oneShots = 0;
    RefreshShownTime();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] Can't play the disabled audio source on '" +
                          (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    Ready(oneShot);
    OneShot* slot = nullptr;
    for (auto& s : shots)
        if (!s.active) {
            slot = &s;
            break;
        }
    if (!slot) {
        slot = &shots[0];
        // With all slots busy, the one furthest into its clip gives way: of cursors at 100 and 900
        // frames, 900 is replaced. The decrement offsets the increment below, keeping the count at
        // 8.
        for (auto& s : shots)
            if (s.cursor > slot->cursor) slot = &s;
        --oneShots;
    }
    slot->clip = oneShot;
    slot->cursor = 0;
    slot->gain = std::max(volumeScale, 0.0f);
    slot->active = true;
    ++oneShots;
}

float AudioSource::time() const {
    const AudioClip* c = clip.get();
    if (!c || c->frequency() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(cursor) / FixedOne / c->frequency());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.get();
    if (!c || c->samples() == 0) return;
    double frames = std::max(0.0, static_cast<double>(seconds) * c->frequency());
    // Looping wraps the target: 2.5 s into a 1 s clip at 48000 Hz is 120000 mod 48000, frame
    // 24000.
    if (loop) frames = std::fmod(frames, static_cast<double>(c->samples()));
    // Stays one unit short of the end, since Play would treat a cursor at the end as finished and
    // rewind it.
    cursor = std::min(static_cast<std::uint64_t>(frames * FixedOne), EndOf(c) - 1);
    // Ties the new position to this clip, otherwise Play would reset it.
    if (!playing) started = c;
    RefreshShownTime();
}

void AudioSource::SetTimeSamples(int frame) {
    const AudioClip* c = clip.get();
    if (!c || c->samples() == 0) return;
    cursor = static_cast<std::uint64_t>(std::clamp(frame, 0, c->samples() - 1)) << 32;
    if (!playing) started = c;
    RefreshShownTime();
}

void AudioSource::Ready(const AudioClip* c) const {
    // Rendered here, before the mix reads it (all on the world's thread; the
    // device's callback only ever sees mixed blocks).
    if (mixer && mixer->wantsSamples()) c->LoadData();
}

void AudioSource::RefreshShownTime() { shownTime = time(); }

void AudioSource::Finished() {
    playing = false;
    started = nullptr;
    cursor = 0;
    // A pause must outlast the clip while one-shots are still held by it.
    if (oneShots == 0) paused = false;
}

void AudioSource::OnEnable() {
    AudioMixer::Current().Add(this);
    // Registration comes first because Ready loads samples only when the mixer pointer is set.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (mixer) mixer->Remove(this);
}

void AudioSource::OnDestroy() {
    if (mixer) mixer->Remove(this);
}

AudioSource::~AudioSource() {
    if (mixer) mixer->Remove(this);
}

} // namespace engine
