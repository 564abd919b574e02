/*
 * Sets the path follower's velocity bias from the horizontal axis on each update.
 */
#include "game/props/Control.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"

void Control::Fields(engine::FieldTable<Control>& t) { t.Field("pma", &Control::pma); }

void Control::Update() {
    // Overwritten rather than added to: an axis of 1 gives 0.5, -1 gives -0.5, and 0 removes the
    // bias.
    if (pma) pma->velocityBias = AxisGain * engine::Input::GetAxis("Horizontal");
}
