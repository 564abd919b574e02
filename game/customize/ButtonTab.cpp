/*
 * Shows one of two objects and hides the other; either may be unset, and the one present is still
 * switched.
 */
#include "game/customize/ButtonTab.h"

#include "engine/core/FieldCodec.h"

void ButtonTab::Fields(engine::FieldTable<ButtonTab>& t) {
    t.Field("activeObject", &ButtonTab::activeObject);
    t.Field("inactiveObject", &ButtonTab::inactiveObject);
}

void ButtonTab::Toggle(bool isActive) {
    if (activeObject) activeObject->SetActive(isActive);
    if (inactiveObject) inactiveObject->SetActive(!isActive);
}
