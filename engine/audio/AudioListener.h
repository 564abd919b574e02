#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The ear of the scene: sources are heard only while one is enabled (one
/// per scene is expected). Master volume and pause apply to every source.
class AudioListener : public Component {
public:
    /// Master volume, 0–1.
    static inline float volume = 1.0f;
    /// While set, no source advances and the output is silent.
    static inline bool pause = false;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
