#pragma once
#include "engine/core/Component.h"

/// Keeps its object upright under a moving parent. Late in the frame, so a
/// parent turned by a tween this frame is already where it ends up.
class KeepRotation : public engine::Component {
public:
    void LateUpdate() override;
};
