#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/rooms/RoomController.h"
#include "kit/Singleton.h"
#include "kit/SoundKit.h"

/// A looping sound a prop owns (running water): a source of its own on the
/// prop's object, never one of the kit's effect pool, so a burst of other
/// effects cannot steal it and stopping it never cuts someone else's clip.
/// The sound preference mutes it like any effect; given its room, the loop
/// is registered there while it plays, so the room fades it on leaving.
namespace OwnedLoop {

inline engine::AudioSource* Play(engine::GameObject* owner, engine::AudioClip* clip, engine::AudioSource* source,
                                 RoomController* room = nullptr) {
    if (!owner || !clip) return source;
    if (!source) {
        source = owner->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance();
    source->mute = kit && !kit->GetSoundPreference();
    source->clip = clip;
    source->loop = true;
    source->Play();
    if (room) room->AddAudioSource(source);
    return source;
}

/// Stops it only while it still plays the owner's clip, and takes it off
/// its room's list.
inline void Stop(engine::AudioSource* source, const engine::AudioClip* clip, RoomController* room = nullptr) {
    if (!source) return;
    if (room) room->RemoveAudioSource(source);
    if (source->clip.get() == clip && source->isPlaying()) source->Stop();
}

} // namespace OwnedLoop
