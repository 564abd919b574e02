/*
 * Holds two scene objects and one call that swaps them; the choice is not stored, so callers must
 * remember it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// A tab button's two looks.
class ButtonTab : public engine::Component {
public:
    static void Fields(engine::FieldTable<ButtonTab>& t);

    engine::Ref<engine::GameObject> activeObject;
    engine::Ref<engine::GameObject> inactiveObject;

    void Toggle(bool isActive);
};
