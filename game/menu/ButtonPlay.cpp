/*
 * Runs the wiggle as a coroutine that starts tween sequences on the button's own transform. The
 * handle in loop lets a restart replace the running coroutine, and wiggles counts the sequences
 * started.
 */
#include "game/menu/ButtonPlay.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ButtonPlay::Fields(engine::FieldTable<ButtonPlay>& t) {
    t.Field("delay", &ButtonPlay::delay);
    t.Field("rotateToLeft", &ButtonPlay::rotateToLeft);
    t.Field("rotateToRight", &ButtonPlay::rotateToRight);
    t.Field("timeInterval", &ButtonPlay::timeInterval);
    t.State("wiggles", &ButtonPlay::wiggles);
    t.Method("StartAnimatingIcon", &ButtonPlay::StartAnimatingIcon);
}

void ButtonPlay::Start() { loop = StartCoroutine(WiggleLoop()); }

void ButtonPlay::StartAnimatingIcon() {
    // Without the stop, two loops would run side by side and cut into each other's wiggles.
    if (loop) StopCoroutine(loop);
    loop = StartCoroutine(WiggleLoop());
}

engine::Routine ButtonPlay::WiggleLoop() {
    co_await engine::WaitForSeconds{delay};
    // A button found inactive here ends the loop for good; StartAnimatingIcon begins a new one.
    while (gameObject()->activeInHierarchy()) {
        Wiggle();
        co_await engine::WaitForSeconds{RepeatSeconds};
    }
}

void ButtonPlay::Wiggle() {
    ++wiggles;
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    auto sequence = engine::Tweens::Sequence();
    sequence->SetTarget(t);
    for (int i = 0; i < StepCount; ++i) {
        // Even steps turn left and odd ones right, except step 7, which goes to zero rotation. At
        // 0.1 s a step, it starts at 0.8 s and ends at 0.9 s.
        const engine::Vector3 to = i == StepCount - 1 ? engine::Vector3{} : (i % 2 == 0 ? rotateToLeft : rotateToRight);
        sequence->Insert(static_cast<float>(StepStart[i]) * timeInterval,
                         engine::Tweens::DOLocalRotate(t, to, timeInterval)->SetEase(engine::Ease::Linear));
    }
}
