#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

/// The bubble toy: it blows bubbles while it is carried.
class Toy_Bubbles : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<Toy_Bubbles>& t);

    engine::Ref<engine::GameObject> BubblesEmitter; ///< with a particle system

    void OnDrag() override;
    void OnDrop() override;
};
