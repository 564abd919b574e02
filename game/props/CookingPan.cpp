/*
 * Counts the ingredients in the pan and shows them as content that grows in height. Refill and
 * EmptyContent change the count, the full flag, the serving facet and the visible content
 * together. Start must run first, since it looks up the interactable that leads to the serving
 * facet.
 */
#include "game/props/CookingPan.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableServing.h"
#include "game/props/KitchenEffects.h"
#include "game/ui/UiSound.h"

void CookingPan::Fields(engine::FieldTable<CookingPan>& t) {
    t.Field("PanContent", &CookingPan::PanContent);
    t.State("IsFull", &CookingPan::isFull);
    t.State("numFills", &CookingPan::numFills);
}

void CookingPan::Start() {
    interactable = GetComponent<::Interactable>();
    isFull = false;
    numFills = 0;
    if (PanContent) PanContent->SetActive(false);
}

void CookingPan::SetServingContent(bool hasContent) const {
    if (interactable)
        if (InteractableServing* serving = interactable->InteractableServing()) serving->HasContent = hasContent;
}

void CookingPan::Refill() {
    kitchen::SuccessBurstAt(transform(), 50);
    game::PlaySceneSfx(&SceneSound::OnSuccess);
    isFull = true;
    SetServingContent(true);
    // Capped at MaxFills; a further ingredient still gets its burst and sound, but the content
    // stops rising.
    numFills = std::min(numFills + 1, MaxFills);
    if (!PanContent) return;
    PanContent->SetActive(true);
    // Only the height changes: one fill gives 0.6, two give 0.8 and three give 1.0.
    PanContent->transform()->SetLocalScale({1, 0.6f + 0.2f * static_cast<float>(numFills - 1), 1});
}

void CookingPan::EmptyContent() {
    numFills = 0;
    isFull = false;
    SetServingContent(false);
    if (PanContent) PanContent->SetActive(false);
}
