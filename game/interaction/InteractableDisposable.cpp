/*
 * Carries out the end of a used-up object. The components it works with are looked up once in
 * Start; Dispose then ends a running drag, sends the object to its holder, to a respawn or out of
 * play, and tells the listener last.
 */
#include "game/interaction/InteractableDisposable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/interaction/IDisposeEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableCluster.h"
#include "game/interaction/InteractableDragAndDrop.h"

void InteractableDisposable::Fields(engine::FieldTable<InteractableDisposable>& t) {
    using D = InteractableDisposable;
    t.Field("RespawnAfterDispose", &D::RespawnAfterDispose);
    t.State("interactable", &D::interactable);
    t.State("cluster", &D::cluster);
    t.State("disposeEvents", &D::disposeEventsOwner);
}

void InteractableDisposable::Start() {
    interactable = GetComponent<Interactable>();
    cluster = GetComponent<InteractableCluster>();
    for (const auto& c : gameObject()->components())
        if (auto* events = dynamic_cast<IDisposeEvents*>(c.get())) {
            // The owner is kept as a Ref beside the bare interface pointer, which cannot tell by
            // itself that its object is gone. The first component that implements the interface
            // wins.
            disposeEventsOwner = c.get();
            disposeEvents = events;
            break;
        }
}

void InteractableDisposable::Dispose() {
    if (interactable)
        if (InteractableDragAndDrop* drag = interactable->DragAndDrop()) drag->EndDragQuietly();
    if (cluster) {
        cluster->AddInteractableToCluster();
    } else if (interactable) {
        if (RespawnAfterDispose) interactable->DieAndRespawn();
        else interactable->Die();
    }
    if (disposeEventsOwner && disposeEvents) disposeEvents->OnDispose();
}
