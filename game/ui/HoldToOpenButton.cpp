/*
 * Tells a deliberate long press from a child's tap. OnPointerDown records which finger pressed and
 * where, Update checks that finger and adds up the time each frame, and reaching holdSeconds runs
 * the listeners. Each way a hold can end goes through LetGo, which puts the finger, the timer and
 * the ring back to rest. Only an early release adds the wiggle and the hint.
 */
#include "game/ui/HoldToOpenButton.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiSound.h"

using engine::Tweens;

void HoldToOpenButton::Fields(engine::FieldTable<HoldToOpenButton>& t) {
    t.Field("holdSeconds", &HoldToOpenButton::holdSeconds);
    t.Field("stillPixels", &HoldToOpenButton::stillPixels);
    t.Field("hintSeconds", &HoldToOpenButton::hintSeconds);
    t.Field("ring", &HoldToOpenButton::ring);
    t.Field("hint", &HoldToOpenButton::hint);
    t.Field("audioOnHeld", &HoldToOpenButton::audioOnHeld);
    t.Field("onHeld", &HoldToOpenButton::onHeld);
    t.State("holding", &HoldToOpenButton::holding);
    t.State("heldFor", &HoldToOpenButton::heldFor);
}

void HoldToOpenButton::Awake() {
    SetRing(0.0f);
    if (hint) hint->SetActive(false);
}

// A hold cut short by disabling must not carry on when the button is enabled again.
void HoldToOpenButton::OnDisable() { LetGo(); }

void HoldToOpenButton::OnPointerDown(engine::PointerEventData& eventData) {
    // A second finger anywhere is not a grown-up holding a button.
    if (holding || engine::EventSystem::Current().PointerCount() > 1) return;
    holding = true;
    fingerId = eventData.pointerId;
    pressPosition = eventData.position;
    heldFor = 0.0f;
    SetRing(0.0f);
}

void HoldToOpenButton::OnPointerUp(engine::PointerEventData& eventData) {
    // Once a hold has completed or been cancelled, holding is already false, so lifting the finger
    // brings no wiggle or hint.
    if (!holding || eventData.pointerId != fingerId) return;
    LetGo();
    Wiggle();
    ShowHint();
}

void HoldToOpenButton::Update() {
    if (!holding) return;
    engine::EventSystem& events = engine::EventSystem::Current();
    const engine::PointerEventData* finger = events.GetPointer(fingerId);
    // Scales the drift with the screen: 30 pixels at a height of 1080 become 60 at 2160.
    const float allowed = stillPixels * static_cast<float>(engine::Screen::height) / 1080.0f;
    if (!finger || events.PointerCount() > 1 || (finger->position - pressPosition).magnitude() > allowed) {
        LetGo();
        return;
    }
    // Unscaled time keeps the hold the same length when the game's time is slowed or stopped.
    heldFor += engine::Time::unscaledDeltaTime();
    if (heldFor < holdSeconds) {
        SetRing(holdSeconds > 0.0f ? heldFor / holdSeconds : 1.0f);
        return;
    }
    // Reset before the listeners run, so they find the button at rest and the next Update cannot
    // fire them again.
    LetGo();
    if (hint) hint->SetActive(false);
    game::PlaySfx(audioOnHeld.get());
    engine::ui::InvokeAll(onHeld);
    held.Invoke();
}

void HoldToOpenButton::LetGo() {
    holding = false;
    fingerId = -1;
    heldFor = 0.0f;
    SetRing(0.0f);
}

void HoldToOpenButton::SetRing(float amount) {
    if (!ring) return;
    ring->fillAmount = amount;
    ring->gameObject()->SetActive(amount > 0.0f);
}

void HoldToOpenButton::Wiggle() {
    engine::Transform* t = transform();
    // A tap during a wiggle would otherwise start the new shake from a tilted angle.
    Tweens::Kill(t);
    t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Tweens::DOShakeRotation(t, WiggleSeconds, engine::Vector3{0.0f, 0.0f, 18.0f}, 16, 0.0f);
}

void HoldToOpenButton::ShowHint() {
    if (!hint) return;
    hint->SetActive(true);
    // Stops the timer of an earlier tap, which has the hint as its target. With 2.5 seconds, a
    // second tap one second after the first keeps the hint up until 3.5.
    Tweens::Kill(hint.get());
    engine::Ref<engine::GameObject> shown = hint;
    Tweens::Sequence()
        .AppendInterval(hintSeconds)
        .AppendCallback([shown] {
            if (shown) shown->SetActive(false);
        })
        .SetTarget(hint.get());
}
