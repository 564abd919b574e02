#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

class IDisposeEvents;
class Interactable;
class InteractableCluster;

/// Something that gets used up (eaten food, thrown-away fruit): disposed of,
/// it goes back to its holder, or vanishes and pops in at its start, or
/// simply vanishes.
class InteractableDisposable : public engine::Component {
public:
    static void Fields(engine::FieldTable<InteractableDisposable>& t);

    bool RespawnAfterDispose = true; ///< without a holder: pop in again at the start

    void Start() override;
    /// Ends a drag of the object first: a used-up object must not stay in
    /// the finger.
    void Dispose();

private:
    engine::Ref<::Interactable> interactable;
    engine::Ref<InteractableCluster> cluster;
    engine::Ref<engine::Component> disposeEventsOwner;
    IDisposeEvents* disposeEvents = nullptr; // valid while its owner lives
};
