/*
 * Plays clips on small fixed pools of audio sources that sit on one game object, and mutes those
 * pools by two player preferences. Awake must run first: it adds the listener and fills the pools
 * that PlayClip and ApplyPreferences walk. A toggle flips its flag, updates the mutes and then
 * tells listeners, so a listener already finds the new state.
 */
#include "kit/SoundKit.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "kit/SceneSound.h"

namespace BramwickKit {

using engine::AudioSource;

// ------------------------------------------------------------------- SoundKit --

void SoundKit::Fields(engine::FieldTable<SoundKit>& t) {
    t.Field("debugSoundKit", &SoundKit::debugSoundKit);
    t.State("audioListener", &SoundKit::audioListener);
    t.State("musicChannels", &SoundKit::musicChannels);
    t.State("sfxChannels", &SoundKit::sfxChannels);
    t.State("voiceChannels", &SoundKit::voiceChannels);
    t.State("actualSoundPreference", &SoundKit::actualSoundPreference);
    t.State("actualMusicPreference", &SoundKit::actualMusicPreference);
}

void SoundKit::Awake() {
    audioListener = gameObject()->AddComponent<engine::AudioListener>();
    // Components carry their object's name, so the object keeps its own.
    audioListener->SetName(gameObject()->name());
    gameObject()->SetName(audioListener->name());
    auto fill = [this](std::vector<engine::Ref<AudioSource>>& pool, int size) {
        pool.clear();
        for (int i = 0; i < size; ++i) pool.emplace_back(CreateEmptyChannel());
    };
    fill(musicChannels, MusicPoolSize);
    fill(sfxChannels, SfxPoolSize);
    fill(voiceChannels, VoicePoolSize);
}

AudioSource* SoundKit::CreateEmptyChannel() {
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->bypassEffects = true;
    source->bypassListenerEffects = true;
    source->bypassReverbZones = true;
    source->playOnAwake = false;
    return source;
}

// With all four effect sources busy, a fifth clip takes source 0, and a sixth takes it again while
// the others still play. An empty pool, as before Awake, gives null, which PlayClip passes on.
AudioSource* SoundKit::FreeSource(SoundKitChannel channel) const {
    const auto& pool = channel == SoundKitChannel::MUSIC_CHANNEL   ? musicChannels
                       : channel == SoundKitChannel::VOICE_CHANNEL ? voiceChannels
                                                                   : sfxChannels;
    for (const auto& s : pool)
        if (s && !s->isPlaying()) return s.get();
    return pool.empty() ? nullptr : pool.front().get();
}

AudioSource* SoundKit::PlayClip(engine::AudioClip* clip, SoundKitChannel channel) {
    return PlayClip(clip, FreeSource(channel));
}

AudioSource* SoundKit::PlayClip(engine::AudioClip* clip, AudioSource* source) {
    if (!source) return nullptr;
    // Pooled sources are reused and callers hold the returned pointer, so pitch, loop or volume
    // set for an earlier clip would carry over without these resets.
    source->pitch = 1.0f;
    source->clip = clip;
    source->loop = false;
    source->volume = 1.0f;
    source->Play();
    return source;
}

// Muting leaves playback running, so switching a preference back on brings a track back at the
// point it has reached by then. Voice follows the sound preference.
void SoundKit::ApplyPreferences() {
    for (auto& s : musicChannels)
        if (s) s->mute = !actualMusicPreference;
    for (auto* pool : {&sfxChannels, &voiceChannels})
        for (auto& s : *pool)
            if (s) s->mute = !actualSoundPreference;
}

void SoundKit::ToggleSoundPreference() {
    actualSoundPreference = !actualSoundPreference;
    ApplyPreferences();
    Announce(onSoundPreferenceChanged, "Sound", actualSoundPreference);
}

void SoundKit::ToggleMusicPreference() {
    actualMusicPreference = !actualMusicPreference;
    ApplyPreferences();
    Announce(onMusicPreferenceChanged, "Music", actualMusicPreference);
}

void SoundKit::Announce(PreferenceEvent& event, const char* what, bool value) {
    if (event.Count() == 0) return;
    event.Invoke(value);
    if (!debugSoundKit) return;
    // Built after Invoke, so it takes the subscribers as they stand once the handlers have run.
    // Switching sound off passes on "Sound Preference Event: Now is False".
    std::string text = ListenersLine(std::string(what) + " Preference Event: Now is " + (value ? "True" : "False"),
                                     event.SubscriberTexts());
    engine::Debug::Log(text);
}

} // namespace BramwickKit
