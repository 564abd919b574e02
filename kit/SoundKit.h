#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "kit/ListedEvent.h"
#include "kit/SoundKitChannel.h"

namespace BramwickKit {

/// The sound and music preference events.
using PreferenceEvent = ListedEvent<bool>;

/// Every sound of the game goes through here: small pools of sources per
/// channel, the sound and music preferences (in memory only), and extra
/// sources outside the pools for callers that need their own.
class SoundKit : public engine::Component {
public:
    static void Fields(engine::FieldTable<SoundKit>& t);

    static constexpr int MusicPoolSize = 2;
    static constexpr int SfxPoolSize = 4;
    static constexpr int VoicePoolSize = 1;

    bool debugSoundKit = false;
    PreferenceEvent onMusicPreferenceChanged;
    PreferenceEvent onSoundPreferenceChanged;
    engine::Ref<engine::AudioListener> audioListener;
    std::vector<engine::Ref<engine::AudioSource>> musicChannels;
    std::vector<engine::Ref<engine::AudioSource>> sfxChannels;
    std::vector<engine::Ref<engine::AudioSource>> voiceChannels;
    bool actualSoundPreference = true;
    bool actualMusicPreference = true;

    void Awake() override;

    /// Plays on a free source of the channel's pool (the pool's first when
    /// all play, cutting it off) and returns that source.
    engine::AudioSource* PlayClip(engine::AudioClip* clip, SoundKitChannel channel);
    engine::AudioSource* PlayClip(engine::AudioClip* clip) { return PlayClip(clip, SoundKitChannel::SFX_CHANNEL); }
    /// Pitch 1, no loop, volume 1, then plays; mute stays as the preferences set it.
    engine::AudioSource* PlayClip(engine::AudioClip* clip, engine::AudioSource* source);
    /// A new source on the kit's object, in no pool, never muted by the preferences.
    engine::AudioSource* CreateEmptyChannel();

    void ToggleSoundPreference();
    void ToggleMusicPreference();
    bool GetSoundPreference() const { return actualSoundPreference; }
    bool GetMusicPreference() const { return actualMusicPreference; }

private:
    engine::AudioSource* FreeSource(SoundKitChannel channel) const;
    void ApplyPreferences();
    void Announce(PreferenceEvent& event, const char* what, bool value);
};

} // namespace BramwickKit
