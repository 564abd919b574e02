#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// A decoration that turns about its own y axis.
class MenuObjectSpin : public engine::Component {
public:
    static void Fields(engine::FieldTable<MenuObjectSpin>&) {}

    static constexpr float DegreesPerSecond = 10.0f;

    void Update() override;
};
