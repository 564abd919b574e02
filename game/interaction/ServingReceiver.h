#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/InteractableType.h"

/// The receiver on a cup, bowl or plate: a server of the accepted kind held
/// over it tips and refills it, once per pour, while it is not full.
class ServingReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<ServingReceiver>& t);

    engine::Ref<::Interactable> Interactable; ///< the container; served only when it has an eatable facet
    ::InteractableType InteractableToServe = ::InteractableType::GENERIC; ///< kind of server accepted

    void OnDraggingOver(::Interactable* interactable) override;
    void OnDragExit(::Interactable*) override {}
    /// Never takes the drop.
    bool OnDragEndedOverThis(::Interactable*) override { return false; }

private:
    bool ContainerReachable() const;
    std::string CheckServersFit() const;
};
