/*
 * Rocks a star when it is clicked. OnPointerClick shows the tap burst and calls Rock, which plays
 * a sound, sets isAnimating and runs four rotations in sequence; the end of the sequence clears
 * the flag and lets the next tap in.
 */
#include "game/props/FrontyardStar.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/TapBurst.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;

void FrontyardStar::Fields(engine::FieldTable<FrontyardStar>& t) {
    t.Field("StarView", &FrontyardStar::StarView);
    t.Field("isAnimating", &FrontyardStar::isAnimating);
}

// Keeps the completion callback from writing to a destroyed object.
void FrontyardStar::OnDestroy() { rockTweener.Kill(); }

void FrontyardStar::OnPointerClick(engine::PointerEventData& eventData) {
    if (isAnimating) return;
    props::TapBurstAt(eventData.position);
    Rock();
}

bool FrontyardStar::Rock() {
    if (isAnimating) return false;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    // Without a view the tap still counts and sounds, but the flag stays clear, as no tween would
    // reset it.
    if (!StarView) return true;
    isAnimating = true;
    engine::Transform* view = StarView.get();
    // The swings go to 30, -30, 15 and 0 degrees and take 0.5 + 1 + 1 + 1 = 3.5 s.
    rockTweener = Tweens::Sequence()
                      .Append(Tweens::DOLocalRotate(view, starRotLeft, 0.5f).SetEase(Ease::OutQuad))
                      .Append(Tweens::DOLocalRotate(view, starRotRight, 1).SetEase(Ease::InOutQuad))
                      .Append(Tweens::DOLocalRotate(view, {0, 0, 15}, 1).SetEase(Ease::InOutQuad))
                      .Append(Tweens::DOLocalRotate(view, {0, 0, 0}, 1).SetEase(Ease::InOutQuad))
                      .SetTarget(view)
                      .OnComplete([this] { isAnimating = false; });
    return true;
}
