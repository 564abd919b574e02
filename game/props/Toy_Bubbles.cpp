/*
 * Plays the emitter's particle system on a drag and stops it on the drop; without an emitter, or a
 * particle system on it, both do nothing.
 */
#include "game/props/Toy_Bubbles.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/FieldCodec.h"

void Toy_Bubbles::Fields(engine::FieldTable<Toy_Bubbles>& t) { t.Field("BubblesEmitter", &Toy_Bubbles::BubblesEmitter); }

void Toy_Bubbles::OnDrag() {
    if (auto* bubbles = BubblesEmitter ? BubblesEmitter->GetComponent<engine::ParticleSystem>() : nullptr) bubbles->Play();
}

void Toy_Bubbles::OnDrop() {
    if (auto* bubbles = BubblesEmitter ? BubblesEmitter->GetComponent<engine::ParticleSystem>() : nullptr) bubbles->Stop();
}
