/*
 * Keeps an object of the house within reach: it finds the components that give the object its
 * abilities, moves its view between layers, and brings it back to its start when it is lost.
 * Update times the loss and calls DieAndRespawn, which goes through Die, a shrink and RespawnAt to
 * AfterRespawn. Die raises isBusy and AfterRespawn lowers it; in between, the lost test and
 * ReturnIfFree leave the object alone. homeRoom changes as the object settles elsewhere, while
 * startRoom keeps the room that a respawn returns to.
 */
#include "game/interaction/Interactable.h"

#include "engine/core/FieldCodec.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/InteractableCluster.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/InteractableEatable.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/InteractableWithCharacter.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"

using engine::GameObject;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

void Interactable::Fields(engine::FieldTable<Interactable>& t) {
    t.Field("View", &Interactable::View);
    t.Field("Rigidbody", &Interactable::Rigidbody);
    t.Field("TouchCollider", &Interactable::TouchCollider);
    t.Field("SurfaceCollider", &Interactable::SurfaceCollider);
    t.Field("BetweenInteractablesCollider", &Interactable::BetweenInteractablesCollider);
    t.Field("BetweenInteractablesTrigger", &Interactable::BetweenInteractablesTrigger);
    t.Field("InteractableType", &Interactable::InteractableType);
    t.State("DragAndDrop", &Interactable::dragAndDrop);
    t.State("InteractableCluster", &Interactable::cluster);
    t.State("InteractableWithCharacter", &Interactable::withCharacter);
    t.State("InteractableServing", &Interactable::serving);
    t.State("InteractableStorable", &Interactable::storable);
    t.State("InteractableWearable", &Interactable::wearable);
    t.State("InteractableDisposable", &Interactable::disposable);
    t.State("InteractableEatable", &Interactable::eatable);
    t.State("InteractableCharacter", &Interactable::character);
    t.State("homeRoom", &Interactable::homeRoom);
    t.State("startRoom", &Interactable::startRoom);
    t.State("isBusy", &Interactable::isBusy);
    t.State("oldLayer", &Interactable::oldLayer);
    t.State("useGravityOnStart", &Interactable::useGravityOnStart);
}

::InteractableDragAndDrop* Interactable::DragAndDrop() const { return dragAndDrop.get(); }
::InteractableWithCharacter* Interactable::InteractableWithCharacter() const { return withCharacter.get(); }
::InteractableServing* Interactable::InteractableServing() const { return serving.get(); }
::InteractableStorable* Interactable::InteractableStorable() const { return storable.get(); }
::InteractableWearable* Interactable::InteractableWearable() const { return wearable.get(); }
::InteractableCluster* Interactable::InteractableCluster() const { return cluster.get(); }
::InteractableDisposable* Interactable::InteractableDisposable() const { return disposable.get(); }
::InteractableEatable* Interactable::InteractableEatable() const { return eatable.get(); }
Character* Interactable::InteractableCharacter() const { return character.get(); }

void Interactable::Awake() {
    // SetTreeOriginal writes this layer to the whole view tree, so it is read here, before the
    // view is raised.
    if (View) oldLayer = View->layer();
    withCharacter = GetComponent<::InteractableWithCharacter>();
    serving = GetComponent<::InteractableServing>();
    storable = GetComponent<::InteractableStorable>();
    wearable = GetComponent<::InteractableWearable>();
    cluster = GetComponent<::InteractableCluster>();
    disposable = GetComponent<::InteractableDisposable>();
    eatable = GetComponent<::InteractableEatable>();
    character = GetComponent<Character>();
    // The drag component sits on the touch collider's object, not on this one. Without it the lost
    // test, RespawnAt and ReturnIfFree do nothing.
    if (TouchCollider) dragAndDrop = TouchCollider->GetComponent<::InteractableDragAndDrop>();
    // Only a thing below its room's RoomView gets a home room. A character gets none, as its room
    // is taken from ActualRoomNumber.
    if (!character)
        if (RoomController* room = GetComponentInParent<RoomController>();
            room && room->RoomView && transform()->IsChildOf(room->RoomView.get()))
            homeRoom = room;
    startRoom = homeRoom;
}

void Interactable::Start() {
    // AfterRespawn restores this value, so an object that started without gravity does not begin
    // to fall after a respawn.
    if (Rigidbody) useGravityOnStart = Rigidbody->useGravity();
}

void Interactable::Update() {
    // A look now and then is enough for a rule counted in seconds, and the
    // picture test is not free for every thing of a room on every frame.
    const float now = engine::Time::time();
    if (now < nextLostLook) return;
    nextLostLook = now + LostLookSeconds;
    // Whatever holds a busy object (a hand, a shelf, a respawn) answers for it.
    // A held thing is in the child's hand, wherever the finger went.
    if (isBusy || !dragAndDrop || dragAndDrop->IsDragging || !IsLost()) {
        lostSince = -1;
        return;
    }
    // Holds the time of the first look that found the object lost, with -1 for not lost. Each
    // later look must find it lost too until LostSeconds have passed; a single good look starts
    // the count afresh.
    if (lostSince < 0) lostSince = now;
    if (now - lostSince < LostSeconds) return;
    lostSince = -1;
    // Stops the fall before either way back, so the speed gathered is not carried along.
    if (Rigidbody && !Rigidbody->isKinematic()) Rigidbody->SetVelocity(Vector3::zero());
    // A character goes back to its own room, not to where the house started it.
    if (character && character->ReturnToItsRoom()) return;
    DieAndRespawn();
}

// Layers ----------------------------------------------------------------------

void Interactable::SetTreeOnTop(GameObject* obj) {
    obj->SetLayer(TopLayer);
    for (Transform* child : obj->transform()->children()) {
        GameObject* go = child->gameObject();
        // At a nested interactable the walk goes on in its View only, so whatever that object
        // keeps outside its view stays on its layer.
        if (auto* inner = go->GetComponent<Interactable>()) {
            if (inner->View) SetTreeOnTop(inner->View.get());
        } else {
            SetTreeOnTop(go);
        }
    }
}

void Interactable::SetViewLayerOnTop(GameObject* obj) {
    if (obj) SetTreeOnTop(obj);
}

void Interactable::SetTreeOriginal(GameObject* obj) {
    obj->SetLayer(oldLayer);
    for (Transform* child : obj->transform()->children()) {
        GameObject* go = child->gameObject();
        if (auto* inner = go->GetComponent<Interactable>()) {
            // Called on `inner`, so each object restores its own layer: with an outer oldLayer of
            // 3 and an inner one of 5, the inner view goes back to 5, not 3.
            if (inner->View) inner->SetTreeOriginal(inner->View.get());
        } else {
            SetTreeOriginal(go);
        }
    }
}

void Interactable::SetViewLayerOriginal(GameObject* obj) {
    if (obj) SetTreeOriginal(obj);
}

// Die and respawn -------------------------------------------------------------

void Interactable::Die() {
    // A busy object's drag end is ignored, so a drag left running here would
    // keep the object on the top layer, steering towards the old finger.
    if (dragAndDrop) dragAndDrop->EndDragQuietly();
    // Stays set through the shrink and the growth, until AfterRespawn clears it.
    isBusy = true;
    if (Rigidbody) {
        Rigidbody->SetIsKinematic(true);
        Rigidbody->SetVelocity(Vector3::zero());
    }
    // As a trigger the surface no longer pushes or carries other objects while this one is out of
    // play.
    if (SurfaceCollider) SurfaceCollider->SetIsTrigger(true);
    // A move or scale tween still running would work against the respawn.
    Tweens::Kill(transform());
    if (View) Tweens::Kill(View->transform());
    gameObject()->SetActive(false);
}

void Interactable::DieAndRespawn() {
    if (dragAndDrop) DieAndRespawnAt(dragAndDrop->GetInitialPosition());
    else DieAndRespawnAt(transform()->position());
}

void Interactable::DieAndRespawnAt(const Vector3& at) {
    Die();
    // Die switched the object off; it has to be active again for the shrink to be seen. It stays
    // busy and kinematic meanwhile.
    gameObject()->SetActive(true);
    if (!View) return RespawnAt(at);
    // The callbacks hold a reference they can test, since the object may be destroyed before the
    // tween completes.
    engine::Ref<Interactable> self(this);
    Tweens::DOScale(View->transform(), Vector3::zero(), 0.2f).OnComplete([self, at] {
        if (self) self->RespawnAt(at);
    });
}

void Interactable::Respawn() {
    if (dragAndDrop) RespawnAt(dragAndDrop->GetInitialPosition());
}

void Interactable::RespawnAt(const Vector3& at) {
    ::InteractableDragAndDrop* drag = dragAndDrop.get();
    if (!drag) return;
    // The parent is restored before the position is set, so the object ends at `at` whatever room
    // it had settled in.
    ComeHome();
    gameObject()->SetActive(true);
    transform()->SetPosition(at);
    if (!View) return AfterRespawn();
    Transform* view = View->transform();
    view->SetLocalEulerAngles(drag->GetViewInitialRotation());
    // Clears tweens left on the view, so that only the growth below sets its scale.
    Tweens::Kill(view);
    // Hidden during the random delay and shown by OnStart, so objects respawned together appear
    // one after another. With a delay of 0.3 s the view appears at 0.3 s and AfterRespawn runs at
    // 0.8 s.
    View->SetActive(false);
    view->SetLocalScale({0.4f, 0.8f, 0.4f});
    // Always back to unit scale, whatever the recorded start scale was.
    engine::Ref<Interactable> self(this);
    Tweens::DOScale(view, Vector3::one(), 0.5f)
        .SetEase(engine::Ease::OutElastic)
        .SetDelay(engine::Random::Range(0.0f, 0.5f))
        .OnStart([self] {
            if (self && self->View) self->View->SetActive(true);
        })
        .OnComplete([self] {
            if (self) self->AfterRespawn();
        });
}

// The common end of the animated and the immediate respawn: it gives the body back to physics,
// makes the surface solid and frees the object.
void Interactable::AfterRespawn() {
    if (Rigidbody) {
        Rigidbody->SetIsKinematic(false);
        Rigidbody->SetUseGravity(useGravityOnStart);
    }
    if (SurfaceCollider) SurfaceCollider->SetIsTrigger(false);
    isBusy = false;
}

void Interactable::FallFreely() {
    if (Rigidbody) {
        Rigidbody->SetIsKinematic(false);
        // Gravity is forced on here, even for an object that started without it; AfterRespawn
        // would restore the value from Start.
        Rigidbody->SetUseGravity(true);
    }
    if (BetweenInteractablesCollider) BetweenInteractablesCollider->gameObject()->SetActive(true);
    if (SurfaceCollider) SurfaceCollider->SetIsTrigger(false);
}

Vector3 Interactable::SightPoint() const {
    const Vector3 at = transform()->position();
    // A character is judged by a point SightHeight above its origin, a thing by its origin.
    return character ? at + Vector3(0, Character::SightHeight, 0) : at;
}

bool Interactable::IsLost() const {
    const Vector3 at = transform()->position();
    // Tested first, as it holds for every object, including one without a home room.
    if (IsOutOfHouse(at)) return true;
    // A character in the dock or captured is not looked for in its room. For the others
    // ActualRoomNumber decides which room must show them.
    if (character)
        return !character->isCharacterInDock && !character->IsCaptured &&
               !SceneController::InRoomSight(character->ActualRoomNumber, SightPoint());
    return homeRoom && !SceneController::InRoomSight(homeRoom->RoomNumber, at);
}

// Makes `room` the new home and keeps the object's place in the world. The present home is
// refused, so repeated calls do not add the thing again. startRoom is left alone: a thing from
// room 1 that settles in room 3 is watched in room 3, but respawns in room 1.
void Interactable::SettleInRoom(RoomController* room) {
    if (!room || !room->RoomView || character || room == homeRoom.get()) return;
    transform()->SetParent(room->RoomView.get(), true);
    homeRoom = room;
    room->AddThing(this);
}

void Interactable::ComeHome() {
    if (homeRoom == startRoom || !startRoom || !startRoom->RoomView) return;
    // Its start position lies in its start room.
    transform()->SetParent(startRoom->RoomView.get(), true);
    homeRoom = startRoom;
}

// True means that the object is back at its start on return, without animation. False means that
// it was busy or has no drag component, and nothing was changed.
bool Interactable::ReturnIfFree() {
    if (isBusy || !dragAndDrop) return false;
    // Ended before the move, or the drag would go on steering the object towards the finger.
    dragAndDrop->EndDragQuietly();
    lostSince = -1;
    if (Rigidbody && !Rigidbody->isKinematic()) Rigidbody->SetVelocity(Vector3::zero());
    RespawnImmediately();
    return true;
}

void Interactable::RespawnImmediately() {
    ::InteractableDragAndDrop* drag = dragAndDrop.get();
    if (!drag) return;
    ComeHome();
    gameObject()->SetActive(true);
    transform()->SetPosition(drag->GetInitialPosition());
    if (View) {
        View->transform()->SetLocalEulerAngles(drag->GetViewInitialRotation());
        // Restores the recorded scale, whereas RespawnAt ends at unit scale: a view recorded at
        // 0.8 returns to 0.8 here and to 1 there.
        View->transform()->SetLocalScale(drag->GetViewInitialScale());
    }
    AfterRespawn();
}
