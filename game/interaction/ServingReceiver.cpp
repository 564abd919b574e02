/*
 * Refills a container while a server is held over it, without waiting for a drop. OnDraggingOver
 * tests the container first and the server second, and only when both pass does it start the
 * server's transition, refill the container with the server's refill type and notify the server.
 * CheckServersFit looks at the same pairing ahead of play, across the whole scene, so that a
 * refill type has a view to show.
 */
#include "game/interaction/ServingReceiver.h"

#include <functional>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/interaction/IServingEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableCluster.h"
#include "game/interaction/InteractableEatable.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/ReceiverCluster.h"
#include "game/interaction/ReceiverStorable.h"

void ServingReceiver::Fields(engine::FieldTable<ServingReceiver>& t) {
    t.Field("Interactable", &ServingReceiver::Interactable);
    t.Field("InteractableToServe", &ServingReceiver::InteractableToServe);
    t.Check("InteractableToServe", &ServingReceiver::CheckServersFit);
}

// Every server of the accepted kind in the scene must have a content this
// container can show: refill type n needs n alternative views.
std::string ServingReceiver::CheckServersFit() const {
    // The leading colons are needed because the member named Interactable hides the type inside
    // this class.
    const ::Interactable* container = Interactable.get();
    const auto* eatable = container ? container->GetComponent<InteractableEatable>() : nullptr;
    const engine::Scene* scene = gameObject()->scene();
    if (!eatable || !scene) return {};
    std::string complaint;
    // A std::function rather than a plain lambda, because the visitor calls itself for the
    // children.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        const auto* server = go->GetComponent<InteractableServing>();
        const auto* kind = go->GetComponent<::Interactable>();
        // Only the first misfit is kept. With two alternative views, refill type 2 passes and type
        // 3 is reported.
        if (complaint.empty() && server && kind && kind->InteractableType == InteractableToServe &&
            server->RefillType > static_cast<int>(eatable->AlternativeViews.size()))
            complaint = go->name() + " pours refill type " + std::to_string(server->RefillType) + " but " +
                        container->gameObject()->name() + " has " + std::to_string(eatable->AlternativeViews.size()) +
                        " alternative views";
        for (engine::Transform* child : t->children()) visit(child);
    };
    for (engine::Transform* root : scene->rootTransforms()) visit(root);
    return complaint;
}

// Needs Interactable to be set, as it is used here untested; OnDraggingOver makes sure of that
// before it calls.
bool ServingReceiver::ContainerReachable() const {
    const ::Interactable* self = Interactable.get();
    if (const InteractableStorable* storable = self->InteractableStorable()) {
        if (!storable->CanBeDragged()) return false;
        if (const ReceiverStorable* container = storable->receiverOwnerValue(); container && container->IsCovered) return false;
    }
    // A container standing in a covered cluster is out of reach just like one stored in a covered
    // receiver.
    if (const InteractableCluster* member = self->InteractableCluster(); member && member->IsInCluster())
        if (const ReceiverCluster* holder = member->ParentCluster.get(); holder && holder->IsCovered) return false;
    return true;
}

void ServingReceiver::OnDraggingOver(::Interactable* interactable) {
    ::Interactable* container = Interactable.get();
    InteractableEatable* eatable = container ? container->InteractableEatable() : nullptr;
    if (!eatable || eatable->IsFull() || !ContainerReachable()) return;
    if (!interactable || interactable->InteractableType != InteractableToServe) return;
    InteractableServing* server = interactable->InteractableServing();
    // An empty server has nothing to give, and a busy one is passed over so that it does not start
    // a second pour.
    if (!server || !server->HasContent || server->IsBusy) return;
    server->ShowServingTransition();
    eatable->Refill(server->RefillType);
    for (const auto& c : interactable->gameObject()->components())
        if (auto* events = dynamic_cast<IServingEvents*>(c.get())) {
            events->OnServedContent();
            // Only the first component that implements the interface is told, even if the object
            // has several.
            break;
        }
}
