/*
 * Hands the start of a drag on to the linked receiver's ReleaseHat with the same pointer event;
 * with no receiver set, nothing happens.
 */
#include "game/props/PenguinHatReleaser.h"

#include "engine/core/FieldCodec.h"
#include "game/props/PenguinHatReceiver.h"

void PenguinHatReleaser::Fields(engine::FieldTable<PenguinHatReleaser>& t) {
    t.Field("PenguinHatReceiver", &PenguinHatReleaser::PenguinHatReceiver);
}

void PenguinHatReleaser::OnBeginDrag(engine::PointerEventData& eventData) {
    if (PenguinHatReceiver) PenguinHatReceiver->ReleaseHat(eventData);
}
