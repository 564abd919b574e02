#include "game/rooms/RoomController.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void RoomController::Fields(engine::FieldTable<RoomController>& t) {
    t.Field("RoomView", &RoomController::RoomView);
    t.Field("RoomNumber", &RoomController::RoomNumber);
    t.Field("RoomLightIntensity", &RoomController::RoomLightIntensity);
    t.Field("RoomAudioSources", &RoomController::RoomAudioSources);
}

void RoomController::OnRoomEntered() { Show(true, 1.0f); }

void RoomController::OnRoomExited() { Show(false, 0.0f); }

void RoomController::Show(bool visible, float volume) {
    if (RoomView) RoomView->gameObject()->SetActive(visible);
    for (const auto& source : RoomAudioSources) {
        if (!source) continue;
        // A quick in-and-out must not leave the older fade running against the newer one.
        engine::Tweens::Kill(source.get());
        engine::Tweens::DOFade(source.get(), volume, FadeSeconds);
    }
}

void RoomController::AddAudioSource(engine::AudioSource* source) {
    if (source) RoomAudioSources.emplace_back(source);
}

void RoomController::RemoveAudioSource(engine::AudioSource* source) {
    auto it = std::find_if(RoomAudioSources.begin(), RoomAudioSources.end(),
                           [source](const engine::Ref<engine::AudioSource>& s) { return s.get() == source; });
    if (it != RoomAudioSources.end()) RoomAudioSources.erase(it);
}
