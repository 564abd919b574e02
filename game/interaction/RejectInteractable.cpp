/*
 * Pushes a dropped object back unless its kind is on the allowed list, and reports through the
 * return value whether the drop was dealt with here.
 */
#include "game/interaction/RejectInteractable.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/Interactable.h"

void RejectInteractable::Fields(engine::FieldTable<RejectInteractable>& t) {
    t.Field("RejectionMultiplier", &RejectInteractable::RejectionMultiplier);
    t.Field("RejectionForce", &RejectInteractable::RejectionForce);
    t.Field("AllowedTypes", &RejectInteractable::AllowedTypes);
}

bool RejectInteractable::OnDragEndedOverThis(Interactable* interactable) {
    if (!interactable) return false;
    if (std::find(AllowedTypes.begin(), AllowedTypes.end(), interactable->InteractableType) != AllowedTypes.end())
        return false;
    // A local position of (0, 3, 4) normalises to (0, 0.6, 0.8); with multipliers of 1 and a force
    // of 10 the push is (0, -6, -8).
    const engine::Vector3 n = interactable->transform()->localPosition().normalized();
    const engine::Vector3 force = RejectionForce * engine::Vector3(-RejectionMultiplier.x * n.x,
                                                                   -RejectionMultiplier.y * n.y,
                                                                   -RejectionMultiplier.z * n.z);
    if (interactable->Rigidbody) interactable->Rigidbody->AddForce(force, engine::ForceMode::Force);
    // Also returned for an object without a rigidbody, which gets no push.
    return true;
}
