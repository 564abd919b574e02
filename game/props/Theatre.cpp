/*
 * Runs the curtains by tween and the lights by frame. A click that arrives while the curtains are
 * still takes Toggle, which flips the open flag and starts up to four tweens; the animating flag
 * blocks further clicks until the right curtain is done. Update reads the open flag alone, so the
 * lights and the ceiling piece stop as soon as closing begins and move again as soon as opening
 * begins.
 */
#include "game/props/Theatre.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTouch.h"
#include "game/ui/UiSound.h"

void Theatre::Fields(engine::FieldTable<Theatre>& t) {
    using T = Theatre;
    t.Field("SpotLightLeft", &T::SpotLightLeft);
    t.Field("SpotLightLeftBase", &T::SpotLightLeftBase);
    t.Field("SpotLightRight", &T::SpotLightRight);
    t.Field("SpotLightRightBase", &T::SpotLightRightBase);
    t.Field("LeftCurtain", &T::LeftCurtain);
    t.Field("RightCurtain", &T::RightCurtain);
    t.Field("StageCeiling", &T::StageCeiling);
    t.Field("AmplitudeSpotlightZ", &T::AmplitudeSpotlightZ);
    t.Field("SpeedSpotlightZ", &T::SpeedSpotlightZ);
    t.Field("AmplitudeSpotlightBaseY", &T::AmplitudeSpotlightBaseY);
    t.Field("SpeedSpotlightBaseY", &T::SpeedSpotlightBaseY);
    t.Field("TouchDetector", &T::TouchDetector);
    t.State("isTheatreOpen", &T::isTheatreOpen);
    t.State("isAnimating", &T::isAnimating);
}

// The angles set in the scene become the middle of each sway, so they must be read before Update
// first overwrites them.
void Theatre::Start() {
    if (SpotLightLeft) leftSpotStartZ = SpotLightLeft->localEulerAngles().z;
    if (SpotLightRight) rightSpotStartZ = SpotLightRight->localEulerAngles().z;
    if (SpotLightLeftBase) leftBaseStartY = SpotLightLeftBase->localEulerAngles().y;
    if (SpotLightRightBase) rightBaseStartY = SpotLightRightBase->localEulerAngles().y;
}

void Theatre::OnDestroy() {
    for (auto& tween : tweens) tween.Kill();
}

void Theatre::Update() {
    if (!isTheatreOpen) return;
    if (StageCeiling) StageCeiling->transform()->Rotate({0, 0.1f, 0});
    const float t = engine::Time::time();
    // Worked out afresh from the clock and the start angle, not added up, so the lights never
    // drift. The two sides mirror each other: with an amplitude of 10 and a sine of 0.5, the left
    // light stands 5 degrees above its start and the right one 5 below. The other two axes are set
    // to zero.
    const float sway = AmplitudeSpotlightZ * std::sin(SpeedSpotlightZ * t);
    if (SpotLightLeft) SpotLightLeft->SetLocalEulerAngles({0, 0, leftSpotStartZ + sway});
    if (SpotLightRight) SpotLightRight->SetLocalEulerAngles({0, 0, rightSpotStartZ - sway});
    const float turn = AmplitudeSpotlightBaseY * std::sin(SpeedSpotlightBaseY * t);
    if (SpotLightLeftBase) SpotLightLeftBase->SetLocalEulerAngles({0, leftBaseStartY + turn, 0});
    if (SpotLightRightBase) SpotLightRightBase->SetLocalEulerAngles({0, rightBaseStartY - turn, 0});
}

void Theatre::OnPointerClick(engine::PointerEventData& eventData) {
    if (isAnimating) return;
    props::TapBurstAt(eventData.position);
    Toggle();
}

void Theatre::Toggle() {
    isAnimating = true;
    isTheatreOpen = !isTheatreOpen;
    // Taken after the flip, so it describes the move now starting: from open, the flag turns false
    // and this is a closing, which takes 0.7 s against 1 s for an opening.
    const bool closing = !isTheatreOpen;
    game::PlaySceneSfx(closing ? &SceneSound::OnSmoke : &SceneSound::OnTheatreOpen);
    const float seconds = closing ? 0.7f : 1.0f;
    const engine::Ease turnEase = closing ? engine::Ease::InOutQuad : engine::Ease::OutQuad;
    const engine::Ease scaleEase = closing ? engine::Ease::OutQuad : engine::Ease::InOutQuad;
    const engine::Vector3 scale = closing ? CurtainClosedScale : CurtainOpenScale;
    // Old handles are killed before their slots are reused, so no earlier tween pulls a curtain
    // against the new one.
    for (auto& tween : tweens) tween.Kill();
    if (LeftCurtain) {
        tweens[0] = engine::Tweens::DOLocalRotate(LeftCurtain.get(),
                                                  closing ? LeftCurtainClosedRotation : LeftCurtainOpenRotation, seconds)
                        .SetEase(turnEase);
        tweens[1] = engine::Tweens::DOScale(LeftCurtain.get(), scale, seconds).SetEase(scaleEase);
    }
    // The flag is lowered by the right curtain's tween; with no such curtain it has to be lowered
    // here, or the theatre would ignore every later click.
    if (!RightCurtain) {
        isAnimating = false;
        return;
    }
    tweens[2] = engine::Tweens::DOLocalRotate(RightCurtain.get(),
                                              closing ? RightCurtainClosedRotation : RightCurtainOpenRotation, seconds)
                    .SetEase(turnEase);
    // All four tweens start together and last equally long, so this one's end can speak for them
    // all.
    tweens[3] = engine::Tweens::DOScale(RightCurtain.get(), scale, seconds).SetEase(scaleEase).OnComplete([this] {
        isAnimating = false;
    });
}
