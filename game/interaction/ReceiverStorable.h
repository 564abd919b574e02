#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/StorableSize.h"

class Door;
class IReceiverStorableEvents;
class InteractableStorable;

/// A container with fixed slots per size class (a cupboard shelf, a drawer,
/// the oven). A dropped storable snaps into the first free slot of its size
/// while the container holds that size only.
class ReceiverStorable : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<ReceiverStorable>& t);

    std::vector<engine::Ref<engine::Transform>> DestinationsSmall;
    std::vector<engine::Ref<engine::Transform>> DestinationsMedium;
    std::vector<engine::Ref<engine::Transform>> DestinationsBig; ///< also the extra-large slots
    /// Entry i takes slot i of its own size when the scene starts.
    std::vector<engine::Ref<InteractableStorable>> InteractablesStoredOnStart;
    engine::Ref<Door> OwnerDoor;        ///< none: the contents are always reachable
    float ReleasePositionInZ = 0;       ///< z added when an object is taken out
    bool IsCovered = false;             ///< its contents cannot be served into
    bool AllowExtraLarge = false;
    std::vector<bool> AvailableSpacesSmall, AvailableSpacesMedium, AvailableSpacesBig; ///< true: free

    /// Takes its stored-on-start objects at creation, before any start: a
    /// door in front deactivates it when the scene starts.
    void Awake() override;

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    /// Stores the object in the first free slot of its size; false when it
    /// has no storable facet, no slot is free or the container holds another size.
    bool OnDragEndedOverThis(Interactable* interactable) override;

    void SetEventsReceiver(IReceiverStorableEvents* receiver);
    /// The stored object is being taken out: its slot is freed.
    void OnReleasedStorable(Interactable* interactable);

    int numInteractablesStoredValue() const { return numInteractablesStored; }
    StorableSize storedInteractableSizeValue() const { return storedInteractableSize; }

private:
    std::string CheckStoredOnStart() const;
    const std::vector<engine::Ref<engine::Transform>>* DestinationsFor(StorableSize size) const;
    std::vector<bool>* AvailableFor(StorableSize size);
    /// Lowest free slot of the size, or -1.
    int GetFreePosition(StorableSize size);
    bool Refuses(StorableSize size) const;

    engine::Ref<engine::Component> eventsReceiverOwner;
    IReceiverStorableEvents* eventsReceiver = nullptr; // valid while its owner lives
    std::int32_t numInteractablesStored = 0;
    StorableSize storedInteractableSize = StorableSize::NULL_;
};
