/*
 * Switches the kitchen water and keeps everything that depends on it in step with IsRunningWater.
 * A touch shows particles and goes on to OnKitchenTap_Tap, which flips the flag, applies it to the
 * receiver and the water, starts or stops the loop and turns the handle. Start applies the flag's
 * initial value the same way, but leaves the handle as placed.
 */
#include "game/props/KitchenTap.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/EffectsController.h"
#include "game/props/OwnedLoop.h"
#include "game/rooms/RoomController.h"
#include "game/ui/UiSound.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Ease;
using engine::Tweens;

void KitchenTap::Fields(engine::FieldTable<KitchenTap>& t) {
    t.Field("KitchenReceiver", &KitchenTap::KitchenReceiver);
    t.Field("Water", &KitchenTap::Water);
    t.Field("Tap", &KitchenTap::Tap);
    t.Field("RoomController", &KitchenTap::RoomController);
    t.Field("TouchDetector", &KitchenTap::TouchDetector);
    t.Field("IsRunningWater", &KitchenTap::IsRunningWater);
    t.Method("OnKitchenTap_Tap", &KitchenTap::OnKitchenTap_Tap);
}

void KitchenTap::Start() {
    // A room prefab cannot name the room it is put in.
    if (!RoomController) RoomController = GetComponentInParent<::RoomController>();
    if (Tap) tapTurn = Tap->localEulerAngles();
    ApplyWater();
    if (IsRunningWater) StartLoop();
}

void KitchenTap::OnDestroy() { StopLoop(); }

void KitchenTap::ApplyWater() const {
    if (KitchenReceiver) KitchenReceiver->SetEnabled(IsRunningWater);
    if (Water) Water->SetActive(IsRunningWater);
}

void KitchenTap::StartLoop() {
    SceneSound* sounds = SceneSound::instance();
    // Passing the current source back in lets the loop reuse it, so an audio component is added
    // only the first time. With no SceneSound the clip is null and nothing new plays.
    runningWaterSource = OwnedLoop::Play(gameObject(), sounds ? sounds->OnWateringPlants.get() : nullptr,
                                         runningWaterSource.get(), RoomController.get());
}

void KitchenTap::StopLoop() {
    if (engine::AudioSource* source = runningWaterSource.get())
        OwnedLoop::Stop(source, source->clip.get(), RoomController.get());
}

void KitchenTap::OnPointerClick(engine::PointerEventData& eventData) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    OnKitchenTap_Tap();
}

void KitchenTap::OnKitchenTap_Tap() {
    IsRunningWater = !IsRunningWater;
    ApplyWater();
    game::PlaySceneSfx(&SceneSound::OnFaucetTap);
    if (IsRunningWater) StartLoop();
    else StopLoop();
    if (!Tap) return;
    tapTweener.Kill();
    // Adds to the stored target, not to the handle's present angle: from z 0, on aims at -180 and
    // off at 0 again, even when the second tap cuts the first turn short.
    tapTurn.z += IsRunningWater ? -180.0f : 180.0f;
    tapTweener = Tweens::DOLocalRotate(Tap.get(), tapTurn, 1.0f, engine::RotateMode::Beyond360).SetEase(Ease::OutQuint);
}
