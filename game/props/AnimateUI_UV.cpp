/*
 * Finds the raw image once in Awake and shifts its UV origin in Update.
 */
#include "game/props/AnimateUI_UV.h"

#include "engine/core/FieldCodec.h"

void AnimateUI_UV::Fields(engine::FieldTable<AnimateUI_UV>& t) {
    t.Field("verticalVelocity", &AnimateUI_UV::verticalVelocity);
    t.Field("horizontalVelocity", &AnimateUI_UV::horizontalVelocity);
    t.State("image", &AnimateUI_UV::image);
}

void AnimateUI_UV::Awake() { image = GetComponent<engine::ui::RawImage>(); }

void AnimateUI_UV::Update() {
    if (!image) return;
    // The step is not scaled by time: 0.002 a frame makes 0.12 a second at 60 frames a second.
    image->uvRect.x += horizontalVelocity;
    image->uvRect.y += verticalVelocity;
}
