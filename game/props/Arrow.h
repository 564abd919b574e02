#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// Wiggles its object sideways about where the scene put it: a pointing hint.
class Arrow : public engine::Component {
public:
    static void Fields(engine::FieldTable<Arrow>& t);

    float Amplitude = 0; ///< local units

    void Start() override;
    void Update() override;

private:
    float m_initPosX = 0;
};
