/*
 * Acts on whatever is held under the tap, choosing by its type, and only while the water runs. The
 * work happens during the drag, so nothing has to be let go here.
 */
#include "game/props/KitchenTapReceiver.h"

#include "engine/core/FieldCodec.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableEatable.h"
#include "game/props/CookingPan.h"
#include "game/props/Jug.h"
#include "game/props/KitchenEffects.h"
#include "game/props/KitchenTap.h"

void KitchenTapReceiver::Fields(engine::FieldTable<KitchenTapReceiver>& t) {
    t.Field("KitchenTap", &KitchenTapReceiver::KitchenTap);
}

void KitchenTapReceiver::OnDraggingOver(Interactable* interactable) {
    if (!interactable || !KitchenTap || !KitchenTap->IsRunningWater) return;
    switch (interactable->InteractableType) {
    case InteractableType::BOWL:
        // Washed once, with a sparkle: holding a clean bowl there is quiet.
        if (InteractableEatable* eatable = interactable->InteractableEatable();
            eatable && eatable->foodStateValue() < eatable->stageCount()) {
            kitchen::SuccessBurstAt(interactable->transform(), 50);
            eatable->Clean();
        }
        break;
    case InteractableType::BOWL_REFILLER:
        // The pan must be full to get the burst, so holding an empty one there does nothing.
        if (auto* pan = interactable->GetComponent<CookingPan>(); pan && pan->IsFull()) {
            kitchen::SuccessBurstAt(interactable->transform(), 50);
            pan->EmptyContent();
        }
        break;
    case InteractableType::GLASS:
        // No test for a full glass is made here; each drag-over call passes the request on.
        if (InteractableEatable* eatable = interactable->InteractableEatable()) eatable->Refill(1);
        break;
    case InteractableType::GLASSFILLER:
        // Jug::Refill itself ignores a jug that has not poured, so no check is needed here.
        if (auto* jug = interactable->GetComponent<Jug>()) jug->Refill();
        break;
    default:
        break;
    }
}
