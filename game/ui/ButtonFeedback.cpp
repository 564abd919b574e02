/*
 * Delays a button's action until its squash animation has ended. Start finds the button on the
 * same object and subscribes to its click; a click plays the sound, sets the squashed scale at
 * once and springs back by a tween, whose completion runs the actions. The isAnimating flag is
 * held from the click to the tween's end and drops further taps meanwhile.
 */
#include "game/ui/ButtonFeedback.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UiSound.h"

void ButtonFeedback::Fields(engine::FieldTable<ButtonFeedback>& t) {
    t.Field("onTap", &ButtonFeedback::onTap);
    t.Field("audioOnTap", &ButtonFeedback::audioOnTap);
    t.Field("scaleX", &ButtonFeedback::scaleX);
    t.Field("scaleY", &ButtonFeedback::scaleY);
    t.Field("transitionTime", &ButtonFeedback::transitionTime);
    t.State("button", &ButtonFeedback::button);
    t.State("isAnimating", &ButtonFeedback::isAnimating);
}

void ButtonFeedback::Start() {
    button = GetComponent<engine::ui::Button>();
    if (!button) {
        engine::Debug::LogWarning("[ButtonFeedback] No button on " + gameObject()->name());
        return;
    }
    button->onClick.Subscribe(this, [this] { OnClick(); });
}

void ButtonFeedback::OnClick() {
    if (isAnimating) return;
    isAnimating = true;
    game::PlaySfx(audioOnTap.get());
    engine::Transform* t = transform();
    // The flag check above keeps a second tap from taking the squashed scale as rest. With the
    // default factors a scale of (1, 1) jumps to (0.7, 1.3).
    const engine::Vector3 rest = t->localScale();
    t->SetLocalScale({rest.x * scaleX, rest.y * scaleY, rest.z});
    engine::Ref<ButtonFeedback> self(this);
    engine::Tweens::DOScale(t, rest, transitionTime)
        .SetEase(transitionEase)
        .OnComplete([self] {
            if (!self) return;
            // Cleared before the early return below, so a button hidden mid-squash can answer
            // again once shown.
            self->isAnimating = false;
            // Its screen was taken away while it squashed (another finger opened the next one):
            // the press goes with the screen.
            if (!self->isActiveAndEnabled()) return;
            engine::ui::InvokeAll(self->onTap);
            self->tapped.Invoke();
        })
        // Killed by someone else, the button must not stay deaf for good.
        .OnKill([self] {
            if (self) self->isAnimating = false;
        });
}
