/*
 * Keeps the mixer's count of enabled listeners in step as listeners come and go.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioListener::OnEnable() { AudioMixer::Current().ListenerChanged(+1); }
void AudioListener::OnDisable() { AudioMixer::Current().ListenerChanged(-1); }

} // namespace engine
