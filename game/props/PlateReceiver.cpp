/*
 * Lets one fruit settle on a plate by switching off the colliders that would hold the two apart.
 * Hovering starts the sinking, a drop stores the fruit and parents it to the plate's view, and an
 * exit restores the colliders and empties the plate if the stored fruit is the one leaving. Update
 * covers a release that came without an exit by running the same exit path. hasFood and foodInside
 * change together.
 */
#include "game/props/PlateReceiver.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/rooms/RoomController.h"

void PlateReceiver::Fields(engine::FieldTable<PlateReceiver>& t) {
    t.Field("Interactable", &PlateReceiver::Interactable);
    t.State("hasFood", &PlateReceiver::hasFood);
    t.State("foodInside", &PlateReceiver::foodInside);
}

// The wearable examined is the plate's own, not the fruit's. A plate without one passes.
bool PlateReceiver::Accepts(const ::Interactable* interactable) const {
    if (!interactable || !Interactable || interactable->InteractableType != InteractableType::FRUIT) return false;
    const InteractableWearable* wearable = Interactable->InteractableWearable();
    return !(wearable && wearable->IsWearableOnHand);
}

namespace {
// An unset reference is skipped, so a plate or a fruit may lack some of these colliders.
template <typename C>
void Enable(const engine::Ref<C>& c, bool on) {
    if (c) c->SetEnabled(on);
}
} // namespace

// While a fruit sinks onto the plate neither keeps the other off.
void PlateReceiver::SetSinking(::Interactable* fruit, bool sinking) const {
    // Both the plate's Interactable and the fruit are dereferenced unchecked; callers test them
    // first.
    Enable(Interactable->BetweenInteractablesCollider, !sinking);
    Enable(Interactable->BetweenInteractablesTrigger, !sinking);
    Enable(fruit->BetweenInteractablesTrigger, !sinking);
    Enable(fruit->BetweenInteractablesCollider, !sinking);
    Enable(fruit->SurfaceCollider, !sinking);
}

// A fruit let go over a nearer receiver that took it hears no exit here:
// leave as if told, or its colliders would stay off and it would sink
// through whatever it lands on.
void PlateReceiver::Update() {
    ::Interactable* fruit = nullptr;
    if (!heldOver.TakeUnheardRelease(fruit)) return;
    if (fruit) return OnDragExit(fruit);
    // No fruit came back with the release, so there is just the plate's own side to restore.
    if (Interactable) {
        Enable(Interactable->BetweenInteractablesCollider, true);
        Enable(Interactable->BetweenInteractablesTrigger, true);
    }
}

void PlateReceiver::OnDraggingOver(::Interactable* interactable) {
    // Noted before the acceptance test, so a fruit the plate refuses is tracked as well.
    if (interactable && interactable->InteractableType == InteractableType::FRUIT) heldOver.Arrived(interactable);
    if (hasFood || !Accepts(interactable)) return;
    SetSinking(interactable, true);
}

void PlateReceiver::OnDragExit(::Interactable* interactable) {
    heldOver.Left(interactable);
    if (!interactable || !Interactable || interactable->InteractableType != InteractableType::FRUIT) return;
    SetSinking(interactable, false);
    // A fruit that merely passed over gets its colliders back but does not empty the plate.
    if (interactable != foodInside.get()) return;
    hasFood = false;
    foodInside = nullptr;
    Enable(Interactable->TouchCollider, true);
    RoomController* room = Interactable->gameObject()->GetComponentInParent<RoomController>();
    // The fruit goes to the room's view, or beside the plate when there is no room or the room has
    // no view.
    engine::Transform* home = room && room->RoomView ? room->RoomView.get() : Interactable->transform()->parent();
    interactable->transform()->SetParent(home);
}

bool PlateReceiver::OnDragEndedOverThis(::Interactable* interactable) {
    if (hasFood || !Accepts(interactable)) return false;
    Enable(Interactable->TouchCollider, false);
    foodInside = interactable;
    hasFood = true;
    // Set here too, so the drop does not rely on a hover having come first.
    SetSinking(interactable, true);
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) {
        // Kinematic while it is placed, then dynamic again below. Gravity stays off, since with
        // its surface collider disabled the fruit could fall through the plate.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 0});
    }
    // The offset is added in world space, whatever the plate's tilt: a plate at (1, 0.5, 2) puts
    // the fruit at (1, 0.7, 2).
    interactable->transform()->SetPosition(Interactable->transform()->position() + storedPosition);
    if (engine::Rigidbody* body = interactable->Rigidbody.get()) body->SetIsKinematic(false);
    engine::Transform* view = Interactable->View ? Interactable->View->transform() : Interactable->transform();
    interactable->transform()->SetParent(view);
    return true;
}
