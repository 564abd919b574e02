#pragma once
#include "engine/audio/AudioClip.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace game {

/// Plays `clip` on the effects channel; silent without a clip or a sound kit.
inline void PlaySfx(engine::AudioClip* clip) {
    if (!clip) return;
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

/// Plays one of the shared clips of the scene's sound table on the effects channel.
inline void PlaySceneSfx(SceneSound::Clip SceneSound::*clip) {
    if (SceneSound* sounds = SceneSound::instance()) PlaySfx((sounds->*clip).get());
}

} // namespace game
