#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector3.h"
#include "game/interaction/IDragAndDropEvents.h"

class Door;
class InteractableCluster;

/// A holder of a bunch (a fruit bowl): shows its members in a row, takes its
/// own members back when they are dropped on it, and hands the last one to
/// a finger that touches it.
class ReceiverCluster : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<ReceiverCluster>& t);

    engine::Ref<engine::Transform> ClusterGroup;    ///< parent of the collected members
    std::int32_t MaxClusterMembers = 0;             ///< capacity; 0 collects nothing
    engine::Vector3 FirstMemberLocalPosition;       ///< in ClusterGroup
    engine::Vector3 MembersLocalRotation;           ///< Euler degrees of each member's View
    float SeparationBetweenMembersInX = 0;          ///< x step from one member to the next
    bool HideMembers = false;                       ///< collected members are hidden
    bool IsCovered = false;                         ///< covered: its members cannot be served into
    engine::Ref<engine::AudioClip> OnCollectedInteractableClip; ///< none: silent
    engine::Ref<engine::AudioClip> OnReleasedInteractableClip;  ///< none: the shared drag sound
    engine::Ref<Door> OwnerDoor; ///< must be open to drop in or pull out; none: always open

    void Start() override;

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    /// Takes its own members (true also when full); refuses others and
    /// everything while its door is closed.
    bool OnDragEndedOverThis(Interactable* interactable) override;

    void CollectInteractableCluster(InteractableCluster* member, bool isStart);
    /// Pulls the last member of the group out into the finger of `eventData`.
    void ReleaseInteractableCluster(engine::PointerEventData& eventData);
    bool DoorClosed() const;
    int actualClusterMembersValue() const { return actualClusterMembers; }

private:
    std::string CheckGroup() const;
    /// The first place in the row no member holds now.
    int FreePlace();

    std::int32_t actualClusterMembers = 0;
    std::vector<engine::Ref<InteractableCluster>> places; ///< who holds each place of the row
};
