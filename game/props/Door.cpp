/*
 * Toggles a door on a tap and keeps the touch area, the objects behind it, the sound and the
 * moving leaf in step with IsDoorOpen. The flag is flipped before the sound, ApplyState and the
 * tweens, because they follow its new value. A component on the same object that implements
 * IDoorEvents, looked up once in Start, replaces the tweens: the tap then ends with a call to it.
 */
#include "game/props/Door.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "game/props/EffectsController.h"
#include "game/props/IDoorEvents.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Ease;
using engine::Tweens;

void Door::Fields(engine::FieldTable<Door>& t) {
    t.Field("DoorTransform", &Door::DoorTransform);
    t.Field("DetectorsActivatedWhenOpened", &Door::DetectorsActivatedWhenOpened);
    t.Field("ColliderScaleOpen", &Door::ColliderScaleOpen);
    t.Field("ColliderScaleClosed", &Door::ColliderScaleClosed);
    t.Field("ColliderPositionOpen", &Door::ColliderPositionOpen);
    t.Field("ColliderPositionClosed", &Door::ColliderPositionClosed);
    t.Field("DoorOpenedAngle", &Door::DoorOpenedAngle);
    t.Field("DoorClosedAngle", &Door::DoorClosedAngle);
    t.Field("IsDrawer", &Door::IsDrawer);
    t.Field("DrawerPositionOpened", &Door::DrawerPositionOpened);
    t.Field("DrawerPositionClosed", &Door::DrawerPositionClosed);
    t.Field("OutBack", &Door::OutBack);
    t.Field("OnDoorOpenClip", &Door::OnDoorOpenClip);
    t.Field("OnDoorClosedClip", &Door::OnDoorClosedClip);
    t.Field("IsDoorOpen", &Door::IsDoorOpen);
    t.State("doorEvents", &Door::doorEventsOwner);
}

void Door::Start() {
    ApplyState();
    for (const auto& c : gameObject()->components())
        if (auto* events = dynamic_cast<IDoorEvents*>(c.get())) {
            // The first listener found wins and later ones are ignored. The owner is kept as a Ref
            // so that OnPointerClick can test it before using the raw pointer.
            doorEventsOwner = c.get();
            doorEvents = events;
            break;
        }
}

void Door::ApplyState() {
    for (const auto& detector : DetectorsActivatedWhenOpened)
        if (detector) detector->SetActive(IsDoorOpen);
    // Set at once rather than tweened, so the next tap already meets the new touch area while the
    // leaf is still turning.
    transform()->SetLocalPosition(IsDoorOpen ? ColliderPositionOpen : ColliderPositionClosed);
    transform()->SetLocalScale(IsDoorOpen ? ColliderScaleOpen : ColliderScaleClosed);
}

void Door::PlayDoorSound(bool opening) const {
    // The fallback is chosen for each direction: a door with only its own opening clip still
    // closes with the shared sound.
    engine::AudioClip* clip = opening ? OnDoorOpenClip.get() : OnDoorClosedClip.get();
    if (!clip)
        if (SceneSound* shared = SceneSound::instance())
            clip = opening ? shared->OpenDoor.get() : shared->CloseDoor.get();
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}

void Door::OnPointerClick(engine::PointerEventData& eventData) {
    // Sparkles where the finger tapped; a room without effects simply has none.
    if (auto* effects = engine::World::Current().FindObjectOfType<EffectsController>())
        effects->ShowTapParticles({eventData.position.x, eventData.position.y, 0.0f});
    // Without this, a quick second tap would leave two tweens pulling the leaf towards different
    // angles.
    doorTweener.Kill();
    drawerTweener.Kill();
    IsDoorOpen = !IsDoorOpen;
    PlayDoorSound(IsDoorOpen);
    ApplyState();
    // With a living listener nothing below runs, even if DoorTransform is set.
    if (doorEventsOwner && doorEvents) {
        doorEvents->OnDoorChanged(IsDoorOpen);
        return;
    }
    if (!DoorTransform) return;
    engine::Transform* leaf = DoorTransform.get();
    if (IsDoorOpen) {
        // With OutBack the leaf takes 0.5 s and swings past its angle before settling; otherwise
        // it takes 0.4 s with no overshoot. Closing takes 0.3 s either way.
        doorTweener = Tweens::DOLocalRotate(leaf, DoorOpenedAngle, OutBack ? 0.5f : 0.4f)
                          .SetEase(OutBack ? Ease::OutBack : Ease::OutQuint);
    } else {
        doorTweener = Tweens::DOLocalRotate(leaf, DoorClosedAngle, 0.3f).SetEase(Ease::InOutQuad);
    }
    // The slide comes on top of the rotation above, so a drawer that must not turn needs equal
    // open and closed angles; the default open angle is 90 degrees about y.
    if (IsDrawer)
        drawerTweener = Tweens::DOLocalMove(leaf, IsDoorOpen ? DrawerPositionOpened : DrawerPositionClosed, 0.3f)
                            .SetEase(Ease::OutQuint);
}

void Door::ForceCloseDoor() {
    doorTweener.Kill();
    // There is no test of the current state, so a call on a closed door plays the closing sound
    // too.
    PlayDoorSound(false);
    IsDoorOpen = false;
    ApplyState();
    if (DoorTransform)
        doorTweener = Tweens::DOLocalRotate(DoorTransform.get(), DoorClosedAngle, 0.3f).SetEase(Ease::InOutQuad);
}
