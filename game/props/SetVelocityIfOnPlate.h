#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Interactable;

/// Stops an object dead when it is put down on something that holds it
/// without gravity (a plate), so it does not slide off with its release speed.
class SetVelocityIfOnPlate : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<SetVelocityIfOnPlate>& t);

    void Awake() override;
    void OnDrag() override {}
    void OnDrop() override;

private:
    engine::Ref<Interactable> interactable;
};
