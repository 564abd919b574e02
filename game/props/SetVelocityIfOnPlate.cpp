/*
 * On a drop, zeroes the velocity of the body belonging to the Interactable found in Awake, but
 * only if that body has gravity switched off; otherwise it keeps its speed.
 */
#include "game/props/SetVelocityIfOnPlate.h"

#include "engine/core/FieldCodec.h"
#include "game/interaction/Interactable.h"

void SetVelocityIfOnPlate::Fields(engine::FieldTable<SetVelocityIfOnPlate>& t) {
    t.State("interactable", &SetVelocityIfOnPlate::interactable);
}

void SetVelocityIfOnPlate::Awake() { interactable = GetComponent<Interactable>(); }

void SetVelocityIfOnPlate::OnDrop() {
    engine::Rigidbody* body = interactable ? interactable->Rigidbody.get() : nullptr;
    if (body && !body->useGravity()) body->SetVelocity(engine::Vector3::zero());
}
