/*
 * Passes pointer events on one touch area to the bed it refers to. A tap goes to the decoration or
 * the blanket handler depending on IsDecoration, while the three drag stages go through only for
 * the blanket. Without a bed every event is dropped.
 */
#include "game/props/BedTouchArea.h"

#include "engine/core/FieldCodec.h"
#include "game/props/Bed.h"

void BedTouchArea::Fields(engine::FieldTable<BedTouchArea>& t) {
    t.Field("Bed", &BedTouchArea::Bed);
    t.Field("IsDecoration", &BedTouchArea::IsDecoration);
}

void BedTouchArea::OnPointerClick(engine::PointerEventData&) {
    if (!Bed) return;
    if (IsDecoration) Bed->OnBedDecorationTap();
    else Bed->OnBedSpreadTap();
}

void BedTouchArea::OnBeginDrag(engine::PointerEventData& eventData) {
    if (Bed && !IsDecoration) Bed->OnBedSpreadTouchBegin(eventData);
}

void BedTouchArea::OnDrag(engine::PointerEventData& eventData) {
    if (Bed && !IsDecoration) Bed->OnBedSpreadTouch(eventData);
}

void BedTouchArea::OnEndDrag(engine::PointerEventData& eventData) {
    if (Bed && !IsDecoration) Bed->OnBedSpreadTouchEnd(eventData);
}
