/*
 * Opens and shuts a pair of doors on taps, and runs a timed visit when a character is caught
 * inside. OnCharacterInside shuts the doors and leaves the busy flag up, so taps are refused;
 * after BusinessSeconds, AfterBusiness flushes and reopens the doors, and the end of that opening
 * lowers the flag.
 */
#include "game/props/Toilet.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "game/props/EffectsController.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Tweens;

void Toilet::Fields(engine::FieldTable<Toilet>& t) {
    t.Field("CaptureCharacter", &Toilet::CaptureCharacter);
    t.Field("TouchDetector_TapOnDoor", &Toilet::TouchDetector_TapOnDoor);
    t.Field("CaptureCharacterTouch", &Toilet::CaptureCharacterTouch);
    t.Field("LeftDoor", &Toilet::LeftDoor);
    t.Field("RightDoor", &Toilet::RightDoor);
    t.State("isDoorOpen", &Toilet::isDoorOpen);
    t.State("isBusy", &Toilet::isBusy);
    t.Method("AfterBusiness", &Toilet::AfterBusiness);
}

namespace {
void PlaySfx(engine::Ref<engine::AudioClip> SceneSound::* clip) {
    if (SceneSound* sounds = SceneSound::instance())
        if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
            kit->PlayClip((sounds->*clip).get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
}
} // namespace

// The capture point is active only if the doors start open, so nobody can be caught through shut
// ones.
void Toilet::Start() {
    if (CaptureCharacter) CaptureCharacter->SetActive(isDoorOpen);
}

void Toilet::OnDestroy() {
    leftTweener.Kill();
    rightTweener.Kill();
}

void Toilet::OnPointerClick(engine::PointerEventData& eventData) {
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    Tap();
}

bool Toilet::Tap() {
    if (isBusy) return false;
    if (isDoorOpen) CloseDoor(false);
    else OpenDoor();
    // Must follow the door call, which is what changes isDoorOpen.
    if (CaptureCharacter) CaptureCharacter->SetActive(isDoorOpen);
    return true;
}

// Turns the doors in opposite directions, the left to angle and the right to -angle. With
// freeWhenDone false the busy flag stays up after the doors stop, until a later call frees it.
void Toilet::RotateDoors(float angle, bool freeWhenDone) {
    leftTweener.Kill();
    rightTweener.Kill();
    isBusy = true;
    if (RightDoor) rightTweener = Tweens::DOLocalRotate(RightDoor.get(), {0, -angle, 0}, DoorSeconds);
    // Hung on the left door alone, as both take DoorSeconds; without a left door it runs at once,
    // so the flag cannot stick.
    auto done = [this, freeWhenDone] { if (freeWhenDone) isBusy = false; };
    if (LeftDoor) leftTweener = Tweens::DOLocalRotate(LeftDoor.get(), {0, angle, 0}, DoorSeconds).OnComplete(done);
    else done();
}

void Toilet::OpenDoor() {
    PlaySfx(&SceneSound::OpenDoor);
    RotateDoors(90, true);
    isDoorOpen = true;
}

// With a character inside, the flag is left for the reopening to lower.
void Toilet::CloseDoor(bool isCharacterInside) {
    PlaySfx(&SceneSound::CloseDoor);
    RotateDoors(0, !isCharacterInside);
    isDoorOpen = false;
}

void Toilet::OnCharacterInside(Interactable*) {
    CloseDoor(true);
    if (CaptureCharacterTouch) CaptureCharacterTouch->SetActive(false);
    // The name must match the one registered in Fields.
    Invoke("AfterBusiness", BusinessSeconds);
}

void Toilet::AfterBusiness() {
    PlaySfx(&SceneSound::ToiletFlush);
    OpenDoor();
    if (CaptureCharacterTouch) CaptureCharacterTouch->SetActive(true);
}
