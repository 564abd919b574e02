#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/interaction/StorableSize.h"

class Door;
class Interactable;
class ReceiverStorable;

/// The facet of an object that can be put away in a container. While stored
/// it is kinematic with a trigger surface; the next drag start takes it out.
class InteractableStorable : public engine::Component {
public:
    static void Fields(engine::FieldTable<InteractableStorable>& t);

    engine::Vector3 PositionOnStored;               ///< world offset added to the slot position
    engine::Vector3 RotationOnStored;               ///< View's local Euler degrees when stored
    engine::Vector3 ScaleOnStored{1, 1, 1};         ///< View's local scale when stored
    StorableSize Size = StorableSize::MEDIUM;
    std::int32_t OrderInReceiver = -1;              ///< slot index, -1 when not stored

    bool IsStored() const { return isStored; }
    ::Interactable* interactableValue() const;
    ReceiverStorable* receiverOwnerValue() const;
    Door* doorOwnerValue() const;

    void Awake() override;

    /// False only while stored behind a door that is closed.
    bool CanBeDragged() const;
    /// Freezes the object; on start it stays where the scene put it, else it
    /// moves to `storePosition` + PositionOnStored and takes its stored pose.
    void StoreInPosition(engine::Vector3 storePosition, bool isStoredOnStart);
    /// Frees the slot and lifts the object 2 units towards the camera plus
    /// the container's ReleasePositionInZ; View keeps its stored pose.
    void ReleaseFromStoring();
    void SetOwners(ReceiverStorable* newReceiverOwner, Door* newDoorOwner);

private:
    bool isStored = false;
    engine::Ref<::Interactable> interactable;
    engine::Ref<ReceiverStorable> receiverOwner;
    engine::Ref<Door> doorOwner;
};
