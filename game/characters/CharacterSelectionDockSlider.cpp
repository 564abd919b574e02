/*
 * Turns taps and drags on a handle into opening or closing the strip. A drag passes through
 * OnBeginDrag, OnDrag and OnEndDrag, which share deltaY: it starts at the strip's own y, collects
 * finger movement unclamped, and is compared with touchStart at the end to choose the direction.
 * Taps and drags both finish in OpenDock or CloseDock, which tell the dock, flip dockOpened and
 * start the slide.
 */
#include "game/characters/CharacterSelectionDockSlider.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterSelectionDock.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {
// Takes a pointer to member, so the clip is read from the SceneSound present at the time of
// playing; without one, nothing sounds.
void PlayShared(engine::Ref<engine::AudioClip> SceneSound::*clip) {
    SceneSound* sounds = SceneSound::instance();
    auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance();
    if (sounds && kit) kit->PlayClip((sounds->*clip).get(), BramwickKit::SoundKitChannel::SFX_CHANNEL);
}
} // namespace

void CharacterSelectionDockSlider::Fields(engine::FieldTable<CharacterSelectionDockSlider>& t) {
    using S = CharacterSelectionDockSlider;
    t.Field("selectionDock", &S::selectionDock);
    t.Field("dockTransform", &S::dockTransform);
    t.Field("dragger", &S::dragger);
    t.Field("dockOpened", &S::dockOpened);
    t.State("deltaTouchPosition", &S::deltaTouchPosition);
    t.State("lastTouchPosition", &S::lastTouchPosition);
    t.State("expandedPosition", &S::expandedPosition);
    t.State("collapsedPosition", &S::collapsedPosition);
    t.State("deltaY", &S::deltaY);
    t.State("touchStart", &S::touchStart);
    t.State("isDragging", &S::isDragging);
}

// Writes an absolute scale between 0.98 and 1.02, so running during a drag it would wipe out the
// stretch OnDrag sets.
void CharacterSelectionDockSlider::Update() {
    if (isDragging || !dragger) return;
    float t = engine::Time::time();
    dragger->SetLocalScale({1 + 0.02f * std::cos(6 * t), 1 + 0.02f * std::sin(6 * t), 1});
}

float CharacterSelectionDockSlider::FingerWorldY(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0;
    // ScreenToWorldPoint needs a distance from the camera; the point first pressed supplies it, so
    // the finger is measured at that depth.
    float depth = eventData.pointerPressRaycast.worldPosition.z - camera->transform()->position().z;
    return camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth}).y;
}

void CharacterSelectionDockSlider::SetStripY(float y) {
    if (dockTransform) dockTransform->SetLocalPosition({0, y, 0});
}

void CharacterSelectionDockSlider::OnBeginDrag(engine::PointerEventData& eventData) {
    isDragging = true;
    // Starts from the strip's present height, which may be partway through a slide, so the first
    // move causes no jump.
    deltaY = touchStart = dockTransform ? dockTransform->localPosition().y : 0.0f;
    lastTouchPosition = FingerWorldY(eventData);
}

void CharacterSelectionDockSlider::OnDrag(engine::PointerEventData& eventData) {
    isDragging = true;
    float y = FingerWorldY(eventData);
    deltaTouchPosition = y - lastTouchPosition;
    lastTouchPosition = y;
    deltaY += deltaTouchPosition;
    // deltaY keeps the raw height while the strip stays between 0 and expandedPosition; the excess
    // becomes stretch. With the top at 0.83, h = 1.03 gives stretch -0.2 and scale (0.8, 1.1),
    // while h = -1 gives 0.5 and (1.5, 0.75). The drag ends above h = 1.18 or below h = -2.
    float h = deltaY, stretch = 0, stripY = h;
    bool endNow = false;
    if (h < 0) {
        stretch = std::fabs(h * 0.5f);
        endNow = stretch > MaxStretchBelow;
        stripY = 0;
    } else if (h > expandedPosition) {
        stretch = expandedPosition - std::fabs(h);
        endNow = stretch < MaxStretchAbove;
        stripY = expandedPosition;
    }
    SetStripY(stripY);
    if (dragger) dragger->SetLocalScale({1 + stretch, 1 - 0.5f * stretch, 1});
    if (endNow) {
        // Pulled past the end: the gesture is over, so the finger lets go of the handle.
        engine::GameObject* pressed = eventData.pointerDrag ? eventData.pointerDrag.get() : gameObject();
        // Cleared before EndDrag is sent, which is why the target is read into pressed first.
        eventData.pointerDrag = nullptr;
        engine::ExecuteEvents::EndDrag(pressed, eventData);
    }
}

void CharacterSelectionDockSlider::OnEndDrag(engine::PointerEventData&) {
    if (deltaY > touchStart)
        OpenDock();
    else
        CloseDock(true);
    if (!dragger) {
        isDragging = false;
        return;
    }
    engine::Ref<CharacterSelectionDockSlider> self(this);
    // isDragging stays true until the spring-back ends, or Update would overwrite the tweened
    // scale. The callback comes half a second later, so it tests the Ref first.
    Tweens::DOScale(dragger.get(), Vector3::one(), 0.5f)->SetEase(Ease::OutElastic).OnComplete([self] {
        if (self) self->isDragging = false;
    });
}

void CharacterSelectionDockSlider::OnPointerClick(engine::PointerEventData& eventData) {
    // The release that ends a drag is not a tap; a tap while the handle
    // still springs back from an earlier drag is.
    if (eventData.dragging) return;
    if (dockOpened) {
        CloseDock(true);
        Squash({0.8f, 1.2f, 1});
    } else {
        OpenDock();
        Squash({1.2f, 0.8f, 1});
    }
}

void CharacterSelectionDockSlider::Squash(Vector3 scale) {
    if (!dragger) return;
    // Running tweens go first so they do not compete for the scale. The return waits 0.15 s, by
    // when the 0.1 s squash is done.
    Tweens::Kill(dragger.get());
    Tweens::DOScale(dragger.get(), scale, 0.1f);
    Tweens::DOScale(dragger.get(), Vector3::one(), 0.5f)->SetDelay(0.15f).SetEase(Ease::OutElastic);
}

void CharacterSelectionDockSlider::OpenDock() {
    if (dockOpened) return;
    if (selectionDock) selectionDock->Show();
    dockOpened = true;
    if (dockTransform) Tweens::DOLocalMoveY(dockTransform.get(), expandedPosition, 0.5f)->SetEase(Ease::OutExpo);
    PlayShared(&SceneSound::OpenWindow);
}

void CharacterSelectionDockSlider::CloseDock(bool shouldPlaySound) {
    if (!dockOpened) return;
    if (selectionDock) selectionDock->Hide();
    dockOpened = false;
    if (dockTransform) Tweens::DOLocalMoveY(dockTransform.get(), collapsedPosition, 0.5f)->SetEase(Ease::OutExpo);
    if (shouldPlaySound) PlayShared(&SceneSound::ParentalGateWrongButton);
}

void CharacterSelectionDockSlider::HideDockForIntroduction() {
    if (!dockTransform) return;
    Vector3 p = dockTransform->localPosition();
    dockTransform->SetLocalPosition({p.x, IntroductionPosition, p.z});
}

void CharacterSelectionDockSlider::ShowDockAfterIntroduction() {
    // Clears the flag directly, because CloseDock returns early on a closed dock and would leave
    // the strip at IntroductionPosition.
    dockOpened = false;
    if (dockTransform)
        Tweens::DOLocalMoveY(dockTransform.get(), collapsedPosition, 0.5f)->SetDelay(0.5f).SetEase(Ease::OutExpo);
}
