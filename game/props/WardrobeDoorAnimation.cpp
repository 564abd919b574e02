/*
 * Turns each door change into tweens of the door, rod and eyes towards fixed open or closed poses.
 * The running tweens are killed first, so a change in mid-motion carries on from the current pose
 * and no part is pulled two ways. A part that is not set is skipped.
 */
#include "game/props/WardrobeDoorAnimation.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void WardrobeDoorAnimation::Fields(engine::FieldTable<WardrobeDoorAnimation>& t) {
    t.Field("WardrobeDoor", &WardrobeDoorAnimation::WardrobeDoor);
    t.Field("WardrobeRod", &WardrobeDoorAnimation::WardrobeRod);
    t.Field("WardrobeEyes", &WardrobeDoorAnimation::WardrobeEyes);
}

void WardrobeDoorAnimation::OnDestroy() {
    doorTweener.Kill();
    rodTweener.Kill();
    eyesTweener.Kill();
}

void WardrobeDoorAnimation::OnDoorChanged(bool isDoorOpen) {
    doorTweener.Kill();
    rodTweener.Kill();
    eyesTweener.Kill();
    if (WardrobeDoor)
        doorTweener = Tweens::DOScale(WardrobeDoor.get(), isDoorOpen ? Vector3(1, 0.05f, 1) : Vector3(1, 1, 1), 0.3f)
                          .SetEase(Ease::InOutExpo);
    if (WardrobeRod) {
        // Only y is replaced, so the rod keeps its x and z and moves straight along its parent's y
        // axis.
        Vector3 to = WardrobeRod->localPosition();
        to.y = isDoorOpen ? 0.573f : 2.437732f;
        rodTweener = Tweens::DOLocalMove(WardrobeRod.get(), to, 0.3f).SetEase(Ease::InOutExpo);
    }
    if (WardrobeEyes)
        eyesTweener = Tweens::DOScale(WardrobeEyes.get(), isDoorOpen ? Vector3(1, -1, 1) : Vector3(1, 1, 1), 0.1f)
                          .SetEase(Ease::InExpo);
}
