/*
 * Switches the whole FruitReceiver object, off at start and on a drag, on at a drop; an unset
 * reference is skipped.
 */
#include "game/props/PlateTouch.h"

#include "engine/core/FieldCodec.h"

void PlateTouch::Fields(engine::FieldTable<PlateTouch>& t) { t.Field("FruitReceiver", &PlateTouch::FruitReceiver); }

void PlateTouch::Start() {
    if (FruitReceiver) FruitReceiver->SetActive(false);
}

void PlateTouch::OnDrag() {
    if (FruitReceiver) FruitReceiver->SetActive(false);
}

void PlateTouch::OnDrop() {
    if (FruitReceiver) FruitReceiver->SetActive(true);
}
