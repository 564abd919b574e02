/*
 * Answers a tap with a burst and a squash to 1.2 wide and 0.8 high, which an elastic tween undoes
 * in half a second. isBusy is up from the squash until the tween completes, and taps in between
 * are dropped.
 */
#include "game/props/Plant.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/TapBurst.h"
#include "game/ui/UiSound.h"

void Plant::Fields(engine::FieldTable<Plant>& t) {
    t.Field("PlantView", &Plant::PlantView);
    t.State("isBusy", &Plant::isBusy);
}

// The tween's callback writes to this object, so it must not outlive it.
void Plant::OnDestroy() { plantTweener.Kill(); }

void Plant::OnPointerClick(engine::PointerEventData& eventData) {
    if (isBusy) return;
    props::TapBurstAt(eventData.position);
    Squash();
}

bool Plant::Squash() {
    if (isBusy) return false;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    // With no view there is nothing to wait for: the sound counts as success and isBusy stays
    // down.
    if (!PlantView) return true;
    isBusy = true;
    PlantView->SetLocalScale({1.2f, 0.8f, 1.2f});
    plantTweener = engine::Tweens::DOScale(PlantView.get(), engine::Vector3(1, 1, 1), 0.5f)
                       .SetEase(engine::Ease::OutElastic)
                       .OnComplete([this] { isBusy = false; });
    return true;
}
