#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// Lets scenery drift and sway about where the scene put it. Each object
/// speeds up by its own random share so that several drift out of step.
class FloatMovement : public engine::Component {
public:
    static void Fields(engine::FieldTable<FloatMovement>& t);

    float amplitudeX = 0, speedX = 0;     ///< local units; radians per second
    float amplitudeY = 0, speedY = 0;
    float amplitudeRot = 0, speedRot = 0; ///< degrees about the forward axis
    float randomDesviation = 0;           ///< largest extra speed, drawn once

    void Start() override;
    void Update() override;

private:
    float initPosX = 0, initPosY = 0;
    float initRotation = 0; ///< starting roll, degrees
};
