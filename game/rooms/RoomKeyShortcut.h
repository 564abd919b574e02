#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// Desktop shortcut: the left and right arrow keys change the room like the
/// HUD's arrows. Ignored while a room change is under way, as the HUD's
/// arrows are blocked for the move.
class RoomKeyShortcut : public engine::Component {
public:
    static void Fields(engine::FieldTable<RoomKeyShortcut>&) {}

    void Update() override;
};
