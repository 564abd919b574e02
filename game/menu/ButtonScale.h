#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// A button that breathes softly: its width and height swell by 2 % out of step.
class ButtonScale : public engine::Component {
public:
    static void Fields(engine::FieldTable<ButtonScale>&) {}

    static constexpr float Amount = 0.02f;
    static constexpr float Speed = 6.0f; ///< radians a second

    void Update() override;
};
