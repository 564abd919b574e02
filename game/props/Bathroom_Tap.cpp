/*
 * Turns the washbasin's water on and off: a click shows particles at the finger and flips one
 * flag, and the rest follows from that flag. The water object, the looping sound and the direction
 * of the tap's half turn are set from it in one pass. Start applies the flag's initial value to
 * the water, so it can be showing from the beginning.
 */
#include "game/props/Bathroom_Tap.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/EffectsController.h"
#include "game/props/OwnedLoop.h"
#include "game/rooms/RoomController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Ease;
using engine::Tweens;

void Bathroom_Tap::Fields(engine::FieldTable<Bathroom_Tap>& t) {
    t.Field("Water", &Bathroom_Tap::Water);
    t.Field("Tap", &Bathroom_Tap::Tap);
    t.Field("RoomController", &Bathroom_Tap::RoomController);
    t.Field("IsRunningWater", &Bathroom_Tap::IsRunningWater);
    t.State("runningWaterSource", &Bathroom_Tap::runningWaterSource);
}

void Bathroom_Tap::Start() {
    if (!RoomController) RoomController = GetComponentInParent<::RoomController>();
    if (Water) Water->SetActive(IsRunningWater);
}

void Bathroom_Tap::OnDestroy() { tapTweener.Kill(); }

void Bathroom_Tap::OnPointerClick(engine::PointerEventData& eventData) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    Toggle();
}

void Bathroom_Tap::Toggle() {
    IsRunningWater = !IsRunningWater;
    if (Water) Water->SetActive(IsRunningWater);
    SceneSound* sounds = SceneSound::instance();
    auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance();
    if (sounds && kit) kit->PlayClip(sounds->OnFaucetTap.get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
    engine::AudioClip* loopClip = sounds ? sounds->OnWateringPlants.get() : nullptr;
    float turn;
    if (IsRunningWater) {
        // The source is kept because the closing toggle hands it back to OwnedLoop::Stop with the
        // same clip and room.
        runningWaterSource = OwnedLoop::Play(gameObject(), loopClip, runningWaterSource.get(), RoomController.get());
        turn = -180;
    } else {
        OwnedLoop::Stop(runningWaterSource.get(), loopClip, RoomController.get());
        turn = 180;
    }
    if (Tap) {
        // Completes a turn still running, so the angle read below is a resting one. Opened from 0
        // towards -180 and tapped again midway, it first jumps to -180, then turns by +180 back to
        // 0.
        tapTweener.Kill(true);
        engine::Transform* tap = Tap->transform();
        tapTweener = Tweens::DOLocalRotate(tap, tap->localEulerAngles() + engine::Vector3(0, 0, turn), 1.0f,
                                           engine::RotateMode::Beyond360)
                         .SetEase(Ease::OutQuint);
    }
}
