#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDragAndDropEvents.h"

class KitchenTap;

/// Under the running water: bowls are washed, a full pan is emptied, glasses
/// fill with water and the jug fills up. Nothing is ever dropped here.
class KitchenTapReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<KitchenTapReceiver>& t);

    engine::Ref<::KitchenTap> KitchenTap;

    void OnDraggingOver(Interactable* interactable) override;
    void OnDragExit(Interactable*) override {}
    bool OnDragEndedOverThis(Interactable*) override { return false; }
};
