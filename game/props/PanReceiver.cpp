/*
 * Takes a cooking ingredient dropped on the pan, refills the pan and disposes of the ingredient.
 * The return value tells whether the drop was accepted.
 */
#include "game/props/PanReceiver.h"

#include "engine/core/FieldCodec.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/props/CookingPan.h"

void PanReceiver::Fields(engine::FieldTable<PanReceiver>& t) {
    t.Field("CookingPan", &PanReceiver::CookingPan);
}

bool PanReceiver::OnDragEndedOverThis(Interactable* interactable) {
    if (!interactable || !CookingPan || interactable->InteractableType != InteractableType::COOKING_INGREDIENT)
        return false;
    CookingPan->Refill();
    // An ingredient without a disposable part still fills the pan and counts as accepted.
    if (InteractableDisposable* disposable = interactable->InteractableDisposable()) disposable->Dispose();
    return true;
}
