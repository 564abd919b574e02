/*
 * Keeps a row of member objects under ClusterGroup: collects the group's children at start, takes
 * its own members back when dropped, and hands out the group's last child on request. Two records
 * run side by side: actualClusterMembers is checked against the capacity, while places says who
 * sits where in the row. The order of the children decides who leaves next, and places decides
 * where a returning member sits.
 */
#include "game/interaction/ReceiverCluster.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableCluster.h"
#include "game/props/Door.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Vector3;

namespace {

// Stays silent where no SoundKit instance exists.
void PlayEffect(engine::AudioClip* clip) {
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

} // namespace

void ReceiverCluster::Fields(engine::FieldTable<ReceiverCluster>& t) {
    using R = ReceiverCluster;
    t.Field("ClusterGroup", &R::ClusterGroup);
    t.Field("MaxClusterMembers", &R::MaxClusterMembers);
    t.Field("FirstMemberLocalPosition", &R::FirstMemberLocalPosition);
    t.Field("MembersLocalRotation", &R::MembersLocalRotation);
    t.Field("SeparationBetweenMembersInX", &R::SeparationBetweenMembersInX);
    t.Field("HideMembers", &R::HideMembers);
    t.Field("IsCovered", &R::IsCovered);
    t.Field("OnCollectedInteractableClip", &R::OnCollectedInteractableClip);
    t.Field("OnReleasedInteractableClip", &R::OnReleasedInteractableClip);
    t.State("actualClusterMembers", &R::actualClusterMembers);
    t.Field("OwnerDoor", &R::OwnerDoor);
    t.Check("ClusterGroup", &R::CheckGroup);
}

// Every child of the group is collected at start, so each must be a member
// of this holder, and they must fit.
std::string ReceiverCluster::CheckGroup() const {
    // An empty string means nothing to report; otherwise the text describes the first problem
    // found.
    if (!ClusterGroup) return {};
    const auto& children = ClusterGroup->children();
    for (const engine::Transform* child : children) {
        const auto* member = child->gameObject()->GetComponent<InteractableCluster>();
        if (!member) return child->gameObject()->name() + " is in the group but has no InteractableCluster";
        if (member->ParentCluster.get() != this)
            return child->gameObject()->name() + " is in the group but belongs to another holder";
    }
    // Five children with MaxClusterMembers 4 give "5 members in the group, room for 4".
    if (static_cast<int>(children.size()) > MaxClusterMembers)
        return std::to_string(children.size()) + " members in the group, room for " + std::to_string(MaxClusterMembers);
    return {};
}

void ReceiverCluster::Start() {
    if (!ClusterGroup) return;
    // Collecting reorders the group, so walk a copy.
    const std::vector<engine::Transform*> children = ClusterGroup->children();
    for (engine::Transform* child : children) {
        auto* member = child->gameObject()->GetComponent<InteractableCluster>();
        if (!member) {
            engine::Debug::LogWarning("[ReceiverCluster] " + child->gameObject()->name() + " has no cluster facet");
            continue;
        }
        // Passing true keeps the collect sound from playing for each member as the scene starts.
        CollectInteractableCluster(member, true);
        // CollectInteractableCluster returns early when the holder is full, so this line also
        // hides children that found no room.
        if (HideMembers) child->gameObject()->SetActive(false);
    }
}

bool ReceiverCluster::DoorClosed() const { return OwnerDoor && !OwnerDoor->IsDoorOpen; }

bool ReceiverCluster::OnDragEndedOverThis(Interactable* interactable) {
    if (DoorClosed() || !interactable) return false;
    InteractableCluster* member = interactable->InteractableCluster();
    // Belonging goes by ParentCluster, so a member of another holder is refused even if it looks
    // the same.
    if (!member || member->ParentCluster.get() != this) return false;
    CollectInteractableCluster(member, false);
    return true;
}

void ReceiverCluster::CollectInteractableCluster(InteractableCluster* member, bool isStart) {
    // A refused member is left exactly as it was: no sound, no count and no move.
    if (!member || MaxClusterMembers == 0 || actualClusterMembers >= MaxClusterMembers) return;
    if (OnCollectedInteractableClip && !isStart) PlayEffect(OnCollectedInteractableClip.get());
    ++actualClusterMembers;
    const int k = FreePlace();
    places[static_cast<std::size_t>(k)] = member;
    // Only x depends on the place: with a first x of -0.3 and a separation of 0.3, place 2 lies at
    // -0.3 + 2 * 0.3 = 0.3.
    member->CollectInCluster(FirstMemberLocalPosition + Vector3(static_cast<float>(k) * SeparationBetweenMembersInX, 0, 0),
                             MembersLocalRotation);
    if (HideMembers) member->gameObject()->SetActive(false);
}

// The member pulled out next is the earliest collected, not the one at the
// end of the row: a member coming back takes the place left empty, never one
// another member still sits in.
int ReceiverCluster::FreePlace() {
    for (std::size_t k = 0; k < places.size(); ++k) {
        const InteractableCluster* held = places[k].get();
        // Releasing does not clear an entry; a place counts as free once its member is gone or no
        // longer in the cluster. If A, B and C hold places 0 to 2 and A is pulled out, the next
        // one collected gets place 0 while B and C stay put.
        if (!held || !held->IsInCluster()) return static_cast<int>(k);
    }
    // With no gap left the row grows by one, and the new place's index is the old size.
    places.emplace_back();
    return static_cast<int>(places.size()) - 1;
}

void ReceiverCluster::ReleaseInteractableCluster(engine::PointerEventData& eventData) {
    if (actualClusterMembers <= 0 || !ClusterGroup || ClusterGroup->childCount() == 0) return;
    engine::AudioClip* clip = OnReleasedInteractableClip.get();
    if (!clip)
        if (SceneSound* shared = SceneSound::instance()) clip = shared->OnDrag.get();
    PlayEffect(clip);
    engine::GameObject* last = ClusterGroup->GetChild(ClusterGroup->childCount() - 1)->gameObject();
    if (auto* interactable = last->GetComponent<Interactable>()) {
        // A hidden member is inactive, so it has to be shown again before it is handed to the
        // finger.
        if (HideMembers) last->SetActive(true);
        if (InteractableCluster* member = interactable->InteractableCluster()) member->ReleaseFromCluster(eventData);
    }
    // Makes room again: without it a holder that was full would go on refusing the member when it
    // is dropped back.
    --actualClusterMembers;
}
