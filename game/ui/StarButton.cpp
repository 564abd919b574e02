/*
 * Passes a star's tap, with its number, to the rating window or panel above it in the object tree;
 * RateThisApp is looked for first, and with neither the tap only logs a warning.
 */
#include "game/ui/StarButton.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "game/ui/PanelRate.h"
#include "game/ui/RateThisApp.h"

void StarButton::Fields(engine::FieldTable<StarButton>& t) {
    t.Field("stars", &StarButton::stars);
    t.Method("Tap", &StarButton::Tap);
}

void StarButton::Tap() {
    if (auto* window = gameObject()->GetComponentInParent<RateThisApp>()) window->OnStarButtonTap(stars);
    else if (auto* panel = gameObject()->GetComponentInParent<PanelRate>()) panel->RateGame(stars);
    else engine::Debug::LogWarning("[StarButton] " + gameObject()->name() + " is in no rating panel");
}
