#pragma once
#include "engine/anim/PathFollower.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

/// Lets the horizontal input axis speed a path animator up, slow it or run
/// it backwards.
class Control : public engine::Component {
public:
    static void Fields(engine::FieldTable<Control>& t);

    static constexpr float AxisGain = 0.5f;

    engine::Ref<engine::PathFollower> pma;

    void Update() override;
};
