#include "game/rooms/RoomChangeCarry.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/Character.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/rooms/RoomController.h"

using engine::Vector3;

void RoomChangeCarry::Fields(engine::FieldTable<RoomChangeCarry>& t) { t.State("carried", &RoomChangeCarry::carried); }

namespace {

Vector3 CameraPosition() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform()->position() : Vector3::zero();
}

} // namespace

void RoomChangeCarry::OnMoveStarting() {
    held.clear();
    engine::EventSystem& events = engine::EventSystem::Current();
    const Vector3 camera = CameraPosition();
    for (InteractableDragAndDrop* drag : engine::World::Current().FindObjectsOfType<InteractableDragAndDrop>()) {
        if (!drag->IsDragging || !drag->Interactable) continue;
        const engine::PointerEventData* pointer = events.DraggedBy(drag->gameObject());
        ::Interactable* thing = drag->Interactable.get();
        held.push_back({thing, drag->gameObject(), pointer ? pointer->pointerId : -1,
                        thing->transform()->position() - camera});
    }
}

bool RoomChangeCarry::IsLoose(const Interactable& thing) {
    // Taken by a receiver, jumping back to its start or gone: not in the hand any more.
    if (!thing.gameObject()->activeInHierarchy() || thing.GetBusy()) return false;
    if (const InteractableWearable* wearable = thing.InteractableWearable(); wearable && wearable->IsWeared())
        return false;
    if (const InteractableStorable* storable = thing.InteractableStorable(); storable && storable->IsStored())
        return false;
    if (const Character* character = thing.InteractableCharacter())
        return !character->IsCaptured && !character->isCharacterInDock;
    return true;
}

void RoomChangeCarry::OnMoveStarted(RoomController* room) {
    for (const Rider& rider : held) {
        Interactable* thing = rider.thing.get();
        if (!thing || !IsLoose(*thing)) continue;
        if (std::any_of(riders.begin(), riders.end(), [thing](const Rider& r) { return r.thing.get() == thing; }))
            continue;
        // Busy: no finger, lost rule or hidden room may touch it on the way.
        thing->SetBusy(true);
        if (engine::Rigidbody* body = thing->Rigidbody.get()) {
            body->SetVelocity(Vector3::zero());
            body->SetUseGravity(false);
            body->SetIsKinematic(true);
            body->SetDetectCollisions(false); // it passes over the rooms on the way, not through their things
        }
        if (thing->View) thing->SetViewLayerOnTop(thing->View.get());
        riders.push_back(rider);
    }
    held.clear();
    // The old room's view hides on arrival: a thing goes with the room it rides to
    // (a change during the move sends it on to the newer room).
    if (room)
        for (const Rider& rider : riders)
            if (rider.thing && !rider.thing->InteractableCharacter()) rider.thing->SettleInRoom(room);
    SyncCarried();
}

void RoomChangeCarry::LateUpdate() {
    if (riders.empty()) return;
    const Vector3 camera = CameraPosition();
    for (const Rider& rider : riders)
        if (rider.thing) rider.thing->transform()->SetPosition(camera + rider.offset);
}

void RoomChangeCarry::OnMoveEnded(RoomController* room) {
    std::vector<Rider> arriving;
    arriving.swap(riders);
    SyncCarried();
    for (const Rider& rider : arriving) Land(rider, room);
}

void RoomChangeCarry::Land(const Rider& rider, RoomController* room) {
    Interactable* thing = rider.thing.get();
    if (!thing) return;
    if (thing->View) thing->SetViewLayerOriginal(thing->View.get());
    engine::Rigidbody* body = thing->Rigidbody.get();
    if (body) body->SetDetectCollisions(true); // solid again whenever it comes back
    // Taken out of play on the way (it vanished): the rest is left to whatever brings it back.
    if (!thing->gameObject()->activeInHierarchy()) return;
    thing->transform()->SetPosition(CameraPosition() + rider.offset);
    thing->SetBusy(false);
    if (body) {
        body->SetIsKinematic(false);
        body->SetVelocity(Vector3::zero());
        body->SetUseGravity(true);
    }
    if (Character* character = thing->InteractableCharacter(); character && room)
        character->MoveToNewRoom(room->RoomNumber);
    // The finger that held it is still on it: it is in the hand again.
    engine::EventSystem& events = engine::EventSystem::Current();
    engine::PointerEventData* pointer = rider.pointerId >= 0 ? events.GetPointer(rider.pointerId) : nullptr;
    if (!pointer || !rider.touch || pointer->pointerDrag.get() != rider.touch.get()) return;
    engine::ExecuteEvents::BeginDrag(rider.touch.get(), *pointer);
    // A still finger sends no drag event: give the drag its point now.
    engine::ExecuteEvents::Drag(rider.touch.get(), *pointer);
}

void RoomChangeCarry::SyncCarried() {
    carried.clear();
    for (const Rider& rider : riders) carried.push_back(rider.thing);
}
