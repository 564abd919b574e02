#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

/// On the plate's root: its fruit receiver is off until the plate has been
/// put down once, and off again while it is carried.
class PlateTouch : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<PlateTouch>& t);

    engine::Ref<engine::GameObject> FruitReceiver; ///< the object of the plate's PlateReceiver

    void Start() override;
    void OnDrag() override;
    void OnDrop() override;
};
