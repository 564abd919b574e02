#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/InteractableType.h"

/// A receiver that pushes away every dropped object whose kind it does not
/// allow, and lets allowed kinds pass on to the next receiver.
class RejectInteractable : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<RejectInteractable>& t);

    engine::Vector3 RejectionMultiplier;      ///< per-axis weight of the push
    float RejectionForce = 0;                 ///< strength of the push
    std::vector<InteractableType> AllowedTypes; ///< empty: every kind is pushed away

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    /// False for an allowed kind; otherwise pushes it back along its local
    /// position and returns true.
    bool OnDragEndedOverThis(Interactable* interactable) override;
};
