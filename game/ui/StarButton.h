#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

/// One star of a rating question: its button's tap ("Tap") hands its
/// number to the rating panel or window it sits in.
class StarButton : public engine::Component {
public:
    static void Fields(engine::FieldTable<StarButton>& t);

    int stars = 1; ///< 1 to 5, left to right

    void Tap();
};
