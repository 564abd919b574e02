/*
 * Holds an interactable still until its first drag or its first hit by another interactable. Awake
 * finds the Interactable that the other methods work through, and Start switches its gravity and
 * two colliders off. Whichever event comes first sets gravityActivated, after which collisions are
 * ignored.
 */
#include "game/props/UseGravityOnCollision.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/interaction/Interactable.h"

void UseGravityOnCollision::Fields(engine::FieldTable<UseGravityOnCollision>& t) {
    t.State("interactable", &UseGravityOnCollision::interactable);
    t.State("gravityActivated", &UseGravityOnCollision::gravityActivated);
}

void UseGravityOnCollision::Awake() { interactable = GetComponent<Interactable>(); }

void UseGravityOnCollision::SetColliders(bool enabled) const {
    if (!interactable) return;
    if (interactable->SurfaceCollider) interactable->SurfaceCollider->SetEnabled(enabled);
    if (interactable->BetweenInteractablesCollider) interactable->BetweenInteractablesCollider->SetEnabled(enabled);
}

void UseGravityOnCollision::Start() {
    if (interactable && interactable->Rigidbody) interactable->Rigidbody->SetUseGravity(false);
    SetColliders(false);
}

// Gravity itself comes on with the end of the drag.
void UseGravityOnCollision::OnDrag() {
    gravityActivated = true;
    SetColliders(true);
}

void UseGravityOnCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (gravityActivated) return;
    // A collider may sit on a child of its body, so the body's object is searched for the
    // Interactable; without a body, the object that was hit is searched.
    engine::GameObject* other = collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
    if (!other || !other->GetComponent<Interactable>()) return;
    gravityActivated = true;
    if (interactable && interactable->Rigidbody) interactable->Rigidbody->SetUseGravity(true);
}
