/*
 * Adds to a speed on each click, and on each frame reduces it and turns the sails by what is left.
 * Speed and slowdown count frames, not seconds.
 */
#include "game/props/Windmill.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "game/props/TapBurst.h"
#include "game/ui/UiSound.h"

void Windmill::Fields(engine::FieldTable<Windmill>& t) {
    t.Field("WindmillAxes", &Windmill::WindmillAxes);
    t.State("speed", &Windmill::speed);
}

void Windmill::Update() {
    // One tap from rest gives 7, so the next frames turn 6.79 and then about 6.59 degrees.
    speed *= Slowdown;
    if (!WindmillAxes) return;
    engine::Vector3 euler = WindmillAxes->localEulerAngles();
    euler.z += speed;
    WindmillAxes->SetLocalEulerAngles(euler);
}

void Windmill::OnPointerClick(engine::PointerEventData&) { Tap(); }

void Windmill::Tap() {
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    // A tap at 36 gives 40, not 43.
    speed = std::min(speed + SpeedPerTap, MaxSpeed);
    props::TapBurstAbove(transform(), BurstRaise);
}
