#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// An idle breath for a button that invites a tap: its scale swings gently.
class PlayButton : public engine::Component {
public:
    static void Fields(engine::FieldTable<PlayButton>&) {}

    void Update() override;
};
