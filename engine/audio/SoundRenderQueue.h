#pragma once
#include "engine/audio/SoundSynth.h"
#include "engine/core/IdleWorkQueue.h"

namespace engine {

/// Sounds rendered ahead on idle workers; see IdleWorkQueue.
using SoundRenderQueue = IdleWorkQueue<RenderedSound>;

} // namespace engine
