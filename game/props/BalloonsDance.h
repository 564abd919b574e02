#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/tween/TweenHandle.h"

/// Turns a floating balloon back and forth about its string for ever.
class BalloonsDance : public engine::Component {
public:
    static void Fields(engine::FieldTable<BalloonsDance>& t);

    void Start() override;
    void OnDestroy() override;

private:
    engine::TweenHandle sway;
};
