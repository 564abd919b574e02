// The UI and sound shortcuts of Tweens: one line each over the generic tween.
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// The getter and setter pass the whole colour while the end is a lone alpha, which is why this
// goes through ToAlpha and not To. They hold the bare pointer, so the image must stay alive for as
// long as the tween may call them.
TweenHandle Tweens::DOFade(ui::Image* i, float end, float d) {
    return Tween::ToAlpha(i, [i] { return i->color; }, [i](Color c) { i->color = c; }, end, d);
}
TweenHandle Tweens::DOFade(ui::Text* t, float end, float d) {
    return Tween::ToAlpha(t, [t] { return t->color; }, [t](Color c) { t->color = c; }, end, d);
}
// A group keeps its alpha as a plain float, so the generic To is enough.
TweenHandle Tweens::DOFade(CanvasGroup* g, float end, float d) {
    return Tween::To(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, end, d);
}
TweenHandle Tweens::DOFade(AudioSource* s, float end, float d) {
    return Tween::To(s, [s] { return s->volume; }, [s](float v) { s->volume = v; }, end, d);
}
TweenHandle Tweens::DOColor(ui::Image* i, Color end, float d) {
    return Tween::To(i, [i] { return i->color; }, [i](Color c) { i->color = c; }, end, d);
}
TweenHandle Tweens::DOFillAmount(ui::Image* i, float end, float d) {
    return Tween::To(i, [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, end, d);
}

} // namespace engine
