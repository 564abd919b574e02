#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"

class Character;

/// The dock button that parks one character under its `view`. Only the data
/// so far; the dock's moves come with the dock.
class CharacterSelectionButton : public engine::Component {
public:
    static void Fields(engine::FieldTable<CharacterSelectionButton>& t);

    engine::Ref<Character> originalCharacter;        ///< the character this button parks
    float posY = 0;                                  ///< rest height (local y) of the view when shown
    engine::Ref<engine::BoxCollider2D> touchDetector; ///< the button's touch area
    std::int32_t positionInDock = 0;                 ///< slot index in the dock row
    engine::Ref<engine::Transform> view;             ///< carries the parked character
};
