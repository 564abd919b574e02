/*
 * Tips the can's view over a bed with particles and a looping sound, then rights it, or pours over
 * a character's head. Two states steer this: isAlreadyWateringFlower, and an active pourTweener,
 * which means a pour. Both motions move the same view, so a pour blocks new watering, and watering
 * is ended before a pour starts. Awake has to find the Interactable first, since the view is
 * reached through it.
 */
#include "game/props/WateringCan.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/props/OwnedLoop.h"
#include "game/props/PourOverHead.h"
#include "game/rooms/RoomController.h"
#include "kit/SceneSound.h"

using engine::Tweens;
using engine::Vector3;

void WateringCan::Fields(engine::FieldTable<WateringCan>& t) {
    t.Field("WateringParticles", &WateringCan::WateringParticles);
    t.Field("WaterSplashParticles", &WateringCan::WaterSplashParticles);
    t.Field("RoomController", &WateringCan::RoomController);
    t.State("interactable", &WateringCan::interactable);
    t.State("isAlreadyWateringFlower", &WateringCan::isAlreadyWateringFlower);
    t.State("wateringClipSource", &WateringCan::wateringClipSource);
}

void WateringCan::Awake() { interactable = GetComponent<::Interactable>(); }

void WateringCan::Start() {
    // A controller set as a field is kept; the search upwards is only for an empty one.
    if (!RoomController) RoomController = GetComponentInParent<::RoomController>();
    if (WateringParticles) WateringParticles->SetActive(false);
    if (WaterSplashParticles) WaterSplashParticles->SetActive(false);
}

void WateringCan::OnDestroy() {
    // The tween back to upright has a callback that uses this object, so it must not outlive it.
    KillWateringTweens();
    pourTweener.Kill();
}

engine::Transform* WateringCan::View() const {
    return interactable && interactable->View ? interactable->View->transform() : nullptr;
}

void WateringCan::KillWateringTweens() {
    wateringTweener.Kill();
    wateringPositionTweener.Kill();
}

void WateringCan::StopLoop() {
    if (engine::AudioSource* source = wateringClipSource.get())
        OwnedLoop::Stop(source, source->clip.get(), RoomController.get());
}

void WateringCan::ShowWateringTransition() {
    // A pour owns the view until it is over.
    if (isAlreadyWateringFlower || IsPouring()) return;
    // A bed calls this again and again while the can is held over it; the flag lets only the first
    // call start the sound and the tweens.
    isAlreadyWateringFlower = true;
    SceneSound* sounds = SceneSound::instance();
    wateringClipSource = OwnedLoop::Play(gameObject(), sounds ? sounds->OnWateringPlants.get() : nullptr,
                                         wateringClipSource.get(), RoomController.get());
    KillWateringTweens();
    if (engine::Transform* view = View()) {
        wateringTweener = Tweens::DOLocalRotate(view, wateringCanRotation, 0.2f);
        wateringPositionTweener = Tweens::DOLocalMove(view, wateringPosition, 0.2f);
    }
    if (WateringParticles) WateringParticles->SetActive(true);
}

void WateringCan::EndWateringTransition() {
    StopLoop();
    if (WateringParticles) WateringParticles->SetActive(false);
    // During a pour only the flag is cleared: a tween back to upright would fight the pour over
    // the view.
    if (IsPouring()) {
        isAlreadyWateringFlower = false;
        return;
    }
    KillWateringTweens();
    const ::InteractableWearable* wearable = interactable ? interactable->InteractableWearable() : nullptr;
    const bool inHand = wearable && wearable->IsWeared() &&
                        (wearable->bodyPartValue() == CharacterBodyPart::LEFTARM ||
                         wearable->bodyPartValue() == CharacterBodyPart::RIGHTARM);
    if (inHand) return; // worn, it stays tipped and counted as watering
    engine::Transform* view = View();
    if (!view) {
        // Without a view there is no tween whose end could clear the flag, so it is cleared here.
        isAlreadyWateringFlower = false;
        return;
    }
    wateringTweener = Tweens::DOLocalRotate(view, {0, 0, 0}, 0.2f);
    // The flag stays set until the can is back in place 0.2 s later, so watering cannot start
    // again halfway through the return.
    wateringPositionTweener =
        Tweens::DOLocalMove(view, Vector3::zero(), 0.2f).OnComplete([this] { isAlreadyWateringFlower = false; });
}

void WateringCan::ResetCharacterContact() {
    if (isAlreadyWateringFlower) EndWateringTransition();
}

void WateringCan::OnReleasedOnCharacter(Character* character) {
    if (!interactable || IsPouring()) return;
    if (isAlreadyWateringFlower) EndWateringTransition();
    // Stops the return that EndWateringTransition may have just begun, leaving the view to the
    // pour.
    KillWateringTweens();
    if (WaterSplashParticles) WaterSplashParticles->SetActive(false);
    pourTweener = PourOverHead::Start(interactable.get(), character, WaterSplashParticles.get(), {-0.4f, -0.4f, 0});
}
