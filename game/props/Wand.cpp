/*
 * Shows the Sparkles object from the drag until the drop and hides it at the start; the sound
 * plays even without sparkles.
 */
#include "game/props/Wand.h"

#include "engine/core/FieldCodec.h"
#include "game/ui/UiSound.h"

void Wand::Fields(engine::FieldTable<Wand>& t) { t.Field("Sparkles", &Wand::Sparkles); }

void Wand::Start() {
    if (Sparkles) Sparkles->SetActive(false);
}

void Wand::OnDrag() {
    game::PlaySceneSfx(&SceneSound::OnMagicWandTouched);
    if (Sparkles) Sparkles->SetActive(true);
}

void Wand::OnDrop() {
    if (Sparkles) Sparkles->SetActive(false);
}
