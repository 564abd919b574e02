/*
 * Turns elapsed frame time into blocks of stereo sound. At the end of each frame OnFrame works out
 * how many sample frames are due, Render cuts them into blocks, and RenderBlock lets Advance add
 * each source into a shared scratch buffer before limiting it and passing it to the device and
 * monitor. Without a need for samples the same path only moves the play cursors, so sources
 * progress and end alike. Sources register through Add and Remove, and each remembers its slot in
 * the list.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Gives the cursor's advance per output frame in 32.32 fixed point: whole clip frames in the upper
// half, the fraction in the lower. At pitch 1 a clip with half the output rate steps by 0.5,
// stored as 2147483648. Negative pitch counts as 0 and holds the cursor still.
std::uint64_t StepOf(float pitch, int frequency) {
    const double p = std::clamp(static_cast<double>(pitch), 0.0, 3.0);
    return static_cast<std::uint64_t>(std::llround(p * frequency / AudioOutput::SampleRate * 4294967296.0));
}

/// Moves a cursor on by `frames` steps without reading samples; the same
/// arithmetic as the sample loop, so both outputs agree to the bit.
bool Skip(std::uint64_t& cursor, std::uint64_t step, int frames, std::uint64_t end, bool loop) {
    cursor += step * static_cast<std::uint64_t>(frames);
    if (cursor < end) return true;
    if (!loop || end == 0) return false;
    cursor %= end;
    return true;
}

/// Adds `frames` of the clip into `out` (stereo); false once a non-looping clip ends.
bool Mix(const AudioClip& clip, std::uint64_t& cursor, std::uint64_t step, int frames, bool loop, float gain,
         float* out) {
    // The clip must have at least one frame, or `last` below would wrap round to a huge index;
    // Advance checks this before calling.
    const std::uint64_t end = static_cast<std::uint64_t>(clip.samples()) << 32;
    const float* pcm = clip.data().data();
    const std::uint64_t last = static_cast<std::uint64_t>(clip.samples()) - 1;
    const bool stereo = clip.channels() == 2;
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t idx = cursor >> 32;
        // The blend partner of the last frame is frame 0 when looping, which joins the seam, and
        // the frame itself otherwise, which avoids reading past the end.
        const std::uint64_t next = idx < last ? idx + 1 : (loop ? 0 : idx);
        const float frac = static_cast<float>(cursor & 0xffffffffu) * (1.0f / 4294967296.0f);
        if (stereo) {
            const float l0 = pcm[idx * 2], l1 = pcm[next * 2], r0 = pcm[idx * 2 + 1], r1 = pcm[next * 2 + 1];
            out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
            out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
        } else {
            const float a = pcm[idx], b = pcm[next];
            const float v = (a + (b - a) * frac) * gain;
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
        cursor += step;
        if (cursor >= end) {
            if (!loop) return false;
            // The remainder keeps the overshoot, so a loop does not drift in time.
            cursor %= end;
        }
    }
    return true;
}

/// Leaves quiet sums alone and bends loud ones under 1 instead of clipping.
float SoftLimit(float x) {
    constexpr float Knee = 0.8f;
    const float a = std::fabs(x);
    if (a <= Knee) return x;
    const float over = (a - Knee) / (1.0f - Knee);
    // The excess over the knee is squeezed towards 1 without reaching it: an input of 1.0 gives
    // over = 1 and comes out as 0.8 + 0.2 × 0.5 = 0.9.
    const float bent = Knee + (1.0f - Knee) * (over / (1.0f + over));
    return std::copysign(bent, x);
}

} // namespace

AudioMixer::AudioMixer() : scratch(static_cast<std::size_t>(Block) * AudioOutput::Channels, 0.0f) {
    World::Current().AddHook(FramePhase::EndOfFrame, [this] { OnFrame(); });
}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Current() { return World::Current().Service<AudioMixer>(); }

void AudioMixer::OnFrame() {
    // The rounding error is carried to the next frame, so the total keeps pace with the clock.
    // When 735.6 frames are owed, 736 are rendered and -0.4 stays on the account. Unscaled time
    // keeps sound independent of the game's time scale.
    owed += static_cast<double>(Time::unscaledDeltaTime()) * AudioOutput::SampleRate;
    const std::int64_t frames = std::llround(owed);
    owed -= static_cast<double>(frames);
    if (frames > 0) Render(frames);
}

void AudioMixer::Render(std::int64_t frames) {
    // Warns once, then stays quiet until ListenerChanged sees the count back at one or none.
    if (listenerCount > 1 && !warnedListeners) {
        warnedListeners = true;
        Debug::LogWarning("[Audio] " + std::to_string(listenerCount) +
                          " audio listeners are enabled; a scene should have exactly one");
    }
    while (frames > 0) {
        // The scratch buffer holds one Block, so no piece may be longer.
        const int n = static_cast<int>(std::min<std::int64_t>(frames, Block));
        RenderBlock(n);
        frames -= n;
    }
}

void AudioMixer::RenderBlock(int frames) {
    // The null output reads no samples, so a deferred clip played there is
    // never rendered: a device that plays nothing does not need them.
    float* out = wantsSamples() ? scratch.data() : nullptr;
    // Mix adds to what is there, so the buffer has to start silent.
    if (out) std::fill_n(out, static_cast<std::size_t>(frames) * AudioOutput::Channels, 0.0f);
    if (!AudioListener::pause) {
        // Without a listener the gain is 0, yet sources still advance and keep their place.
        const float master = listenerCount > 0 ? std::clamp(AudioListener::volume, 0.0f, 1.0f) : 0.0f;
        // Index loop: nothing here adds or removes sources.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            AudioSource& s = *sources[i];
            Advance(s, frames, out, s.mute ? 0.0f : master * std::clamp(s.volume, 0.0f, 1.0f));
        }
    }
    if (out) {
        for (int i = 0; i < frames * AudioOutput::Channels; ++i) out[i] = SoftLimit(out[i]);
        // Also reached while paused, when the block is pure silence, so the device keeps being
        // fed.
        if (device) device->Write(out, frames);
        if (monitor) monitor(out, frames);
    }
    mixed += frames;
}

// Pausing a source holds its main clip and its one-shots alike. One-shots share the source's pitch
// and volume but never loop.
void AudioMixer::Advance(AudioSource& s, int frames, float* out, float gain) {
    if (s.paused) return;
    if (s.playing) {
        const AudioClip* c = s.clip.get();
        // A clip swapped or destroyed under a playing source ends it.
        if (!c || c != s.started || c->samples() == 0) {
            s.Finished();
        } else {
            const std::uint64_t step = StepOf(s.pitch, c->frequency());
            // An inaudible source only has its cursor moved, which costs no sample reads and does
            // not load a deferred clip.
            const bool going = out && gain > 0.0f
                                   ? Mix(*c, s.cursor, step, frames, s.loop, gain, out)
                                   : Skip(s.cursor, step, frames, static_cast<std::uint64_t>(c->samples()) << 32, s.loop);
            if (!going) s.Finished();
        }
        s.RefreshShownTime();
    }
    // The count spares a scan of the shot slots, so it must drop by one whenever a slot is reset
    // below.
    if (s.oneShots == 0) return;
    for (auto& shot : s.shots) {
        if (!shot.active) continue;
        const AudioClip* c = shot.clip.get();
        bool going = c && c->samples() > 0;
        if (going) {
            const std::uint64_t step = StepOf(s.pitch, c->frequency());
            const float g = gain * shot.gain;
            going = out && g > 0.0f ? Mix(*c, shot.cursor, step, frames, false, g, out)
                                    : Skip(shot.cursor, step, frames, static_cast<std::uint64_t>(c->samples()) << 32, false);
        }
        if (!going) {
            shot = AudioSource::OneShot{};
            --s.oneShots;
        }
    }
}

AudioOutputKind AudioMixer::Open(AudioOutputKind wanted) {
    if (wanted == AudioOutputKind::Null) {
        Close();
        return kind();
    }
    // An open device is kept, so asking again does not interrupt it.
    if (device) return kind();
    std::string error;
    device = OpenSdlAudioDevice(error);
    if (!device) Debug::LogWarning("[Audio] No sound device (" + error + "): playing silently");
    return kind();
}

void AudioMixer::Close() { device.reset(); }

// With no device nothing is waiting to be played, so this succeeds at once.
bool AudioMixer::Drain(double maxSeconds) { return device ? device->Drain(maxSeconds) : true; }

std::int64_t AudioMixer::framesDropped() const { return device ? device->dropped() : 0; }

void AudioMixer::Add(AudioSource* source) {
    if (source->mixer == this) return;
    source->mixer = this;
    source->mixerSlot = static_cast<int>(sources.size());
    sources.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    if (source->mixer != this || source->mixerSlot < 0) return;
    const auto slot = static_cast<std::size_t>(source->mixerSlot);
    // The last source moves into the freed slot, which avoids shifting the list but changes its
    // order. The removed source's own slot is cleared last, because it may itself be the one
    // moved.
    sources[slot] = sources.back();
    sources[slot]->mixerSlot = static_cast<int>(slot);
    sources.pop_back();
    source->mixer = nullptr;
    source->mixerSlot = -1;
}

void AudioMixer::ListenerChanged(int delta) {
    listenerCount = std::max(listenerCount + delta, 0);
    if (listenerCount <= 1) warnedListeners = false;
}

} // namespace engine
