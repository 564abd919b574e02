#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// Makes the radio bob and rock to its music about where the scene put it.
class Radio_Dance : public engine::Component {
public:
    static void Fields(engine::FieldTable<Radio_Dance>& t);

    void Start() override;
    void Update() override;

private:
    float AmplitudeX = 0.02f, SpeedX = 4;
    float AmplitudeY = 0.02f, SpeedY = 8;
    float AmplitudeRot = 3, SpeedRot = 4;
    float m_initPosX = 0, m_initPosY = 0, m_initRotation = 0;
    bool m_shouldUpdate = false;
};
