#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/physics/Physics.h"

/// Sits on an interactable's overlap trigger and says whether it touches
/// another trigger. Enter sets the flag, any exit clears it: overlaps are
/// not counted.
class BetweenInteractablesTrigger : public engine::Component, public engine::ITriggerEvents {
public:
    static void Fields(engine::FieldTable<BetweenInteractablesTrigger>& t);

    bool IsTouchingOtherInteractableTrigger = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
