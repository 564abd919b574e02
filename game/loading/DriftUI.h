#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector2.h"

/// A picture that sways gently about where the scene put it (a cloud
/// drifting on the loading screen), so a waiting screen is never still.
class DriftUI : public engine::Component {
public:
    static void Fields(engine::FieldTable<DriftUI>& t);

    engine::Vector2 amplitude{40, 0}; ///< canvas units, the farthest it goes each way
    float period = 8;                  ///< seconds of one sway there and back
    float phase = 0;                   ///< 0–1, where in the sway it starts

    void Start() override;
    void Update() override;

private:
    engine::Vector2 rest;
};
