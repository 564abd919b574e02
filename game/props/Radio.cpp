/*
 * Steps to the next song on a tap, hopping the radio's view and turning its eyes. The song changes
 * when the eyes arrive, and isBusy blocks further taps until then.
 */
#include "game/props/Radio.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/PropTouch.h"
#include "game/rooms/SceneController.h"
#include "game/ui/UiSound.h"

void Radio::Fields(engine::FieldTable<Radio>& t) {
    t.Field("RadioView", &Radio::RadioView);
    t.Field("RadioEye", &Radio::RadioEye);
    t.Field("EyesRotation", &Radio::EyesRotation);
    t.Field("TouchDetector", &Radio::TouchDetector);
    t.State("isBusy", &Radio::isBusy);
    t.State("musicNumber", &Radio::musicNumber);
}

// The eyes' callback uses this object, so its tween must end with it.
void Radio::OnDestroy() {
    squash.Kill();
    eyes.Kill();
}

void Radio::OnPointerClick(engine::PointerEventData& eventData) {
    if (isBusy) return;
    isBusy = true;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    props::TapBurstAt(eventData.position);
    // Starting from 0, the first tap gives song 1, the next 2, and the third wraps to 0.
    musicNumber = (musicNumber + 1) % Songs;
    if (RadioView) {
        RadioView->SetLocalScale({1.2f, 0.8f, 1});
        squash = engine::Tweens::DOScale(RadioView.get(), engine::Vector3(1, 1, 1), 0.5f).SetEase(engine::Ease::OutElastic);
    }
    auto done = [this] {
        isBusy = false;
        if (SceneController* scene = SceneController::instance()) scene->ChangeMusic(musicNumber);
    };
    // With two rotations listed, song 2 has none (2 >= 2), so the song changes at once instead of
    // after the 0.7 s turn.
    if (!RadioEye || musicNumber >= static_cast<int>(EyesRotation.size())) {
        done();
        return;
    }
    eyes = engine::Tweens::DOLocalRotate(RadioEye.get(), EyesRotation[static_cast<std::size_t>(musicNumber)], 0.7f)
               .SetEase(engine::Ease::InOutBack)
               .OnComplete(done);
}
