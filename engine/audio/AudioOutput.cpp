/*
 * Passes each static AudioOutput call to the current world's mixer, so no output state is held
 * here and the result depends on which world is current. RegisterAudio adds the sound loader and
 * the audio runner setting, and that setting ends in the same Open call that game code uses.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/EnumTable.h"
#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/scene/Resources.h"

namespace engine {

AudioOutputKind AudioOutput::Open(AudioOutputKind kind) { return AudioMixer::Current().Open(kind); }
AudioOutputKind AudioOutput::Current() { return AudioMixer::Current().kind(); }
void AudioOutput::Close() { AudioMixer::Current().Close(); }
bool AudioOutput::Drain(float maxSeconds) { return AudioMixer::Current().Drain(maxSeconds); }
std::int64_t AudioOutput::framesMixed() { return AudioMixer::Current().framesMixed(); }
std::int64_t AudioOutput::framesDropped() { return AudioMixer::Current().framesDropped(); }
void AudioOutput::SetMonitor(std::function<void(const float*, int)> monitor) {
    AudioMixer::Current().SetMonitor(std::move(monitor));
}

void RegisterAudio() {
    // One flag for the whole process, not one per world; later calls return before adding a second
    // loader or setting.
    static bool done = false;
    if (done) return;
    done = true;
    Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Object> { return SoundLibrary::Make(path); });
    RunnerSettings::Register(
        "audio",
        [](std::string_view value) {
            const auto kind = EnumParseIgnoreCase<AudioOutputKind>(value);
            // Only a name missing from the enum table is refused. A valid name with no current
            // world returns true and opens nothing.
            if (!kind) return false;
            // No sound card is not a bad value: the output stays Null with a warning.
            if (World::TryCurrent()) AudioOutput::Open(*kind);
            return true;
        },
        "null or sdl: where the sound goes (sdl: the default device; SDL_AUDIODRIVER=disk writes it to "
        "SDL_DISKAUDIOFILE) (default null)");
}

} // namespace engine
