#include "game/props/Train.h"

#include "engine/core/FieldCodec.h"
#include "game/ui/UiSound.h"

void Train::Fields(engine::FieldTable<Train>& t) {
    t.Field("TrainPathAnimator", &Train::TrainPathAnimator);
    t.Field("WagonPathAnimator", &Train::WagonPathAnimator);
    t.State("shouldRunTrain", &Train::shouldRunTrain);
    t.State("isCharacterOnTrain", &Train::isCharacterOnTrain);
}

bool Train::IsRunning() const { return TrainPathAnimator && TrainPathAnimator->isPlaying(); }

void Train::PlayBoth() {
    if (TrainPathAnimator) TrainPathAnimator->Play();
    if (WagonPathAnimator) WagonPathAnimator->Play();
}

void Train::PauseBoth() {
    if (TrainPathAnimator) TrainPathAnimator->Pause();
    if (WagonPathAnimator) WagonPathAnimator->Pause();
}

void Train::OnEnable() {
    PauseBoth();
    shouldRunTrain = true;
}

// A room switched off and on again pauses the train; a rider still aboard starts it again.
// Until then a path that starts itself when enabled (after this one) is held still.
void Train::Update() {
    if (!shouldRunTrain) return;
    if (!isCharacterOnTrain) {
        PauseBoth();
        return;
    }
    shouldRunTrain = false;
    PlayBoth();
}

void Train::OnCharacterCaptured(Interactable*) {
    game::PlaySceneSfx(&SceneSound::OnTrainStarted);
    isCharacterOnTrain = true;
    PlayBoth();
}

void Train::OnCharacterReleased(Interactable*) {
    isCharacterOnTrain = false;
    PauseBoth();
}
