/*
 * Plays a pour as a chain of tweens on the Interactable's View: tip, show the stream, wait, hide
 * the stream and turn back. The second half is started by the completion callback of the first,
 * and IsBusy covers the whole chain. Awake has to find the Interactable first, since without it or
 * its View no pour starts.
 */
#include "game/interaction/InteractableServing.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void InteractableServing::Fields(engine::FieldTable<InteractableServing>& t) {
    t.Field("HasContent", &InteractableServing::HasContent);
    t.Field("RefillType", &InteractableServing::RefillType);
    t.Field("PouringView", &InteractableServing::PouringView);
    t.State("IsBusy", &InteractableServing::IsBusy);
    t.State("interactable", &InteractableServing::interactable);
    t.State("servingRotation", &InteractableServing::servingRotation);
}

void InteractableServing::Awake() {
    interactable = GetComponent<Interactable>();
    ShowPouring(false);
}

void InteractableServing::ShowPouring(bool shown) {
    if (PouringView) PouringView->SetActive(shown);
}

void InteractableServing::ShowServingTransition() {
    if (IsBusy) return;
    if (!interactable || !interactable->View) return;
    IsBusy = true;
    engine::Transform* view = interactable->View->transform();
    initRotationTweener = Tweens::DOLocalRotate(view, servingRotation, 0.2f).SetEase(Ease::InOutQuad);
    // Runs beside the rotation for the same 0.2 s, so the rotation's callback alone can mark the
    // end of the tip.
    initMoveTweener = Tweens::DOLocalMove(view, Vector3(0, 0.5f, 0), 0.2f).SetEase(Ease::InOutQuad);
    // The callbacks hold a tested Ref because a tween may finish after this component is gone.
    engine::Ref<InteractableServing> self(this);
    initRotationTweener.OnComplete([self] {
        if (!self) return;
        self->ShowPouring(true);
        self->TurnBack();
    });
}

void InteractableServing::TurnBack() {
    if (!interactable || !interactable->View) return;
    engine::Transform* view = interactable->View->transform();
    // Both return tweens wait 0.4 s, so a full pour lasts 0.2 + 0.4 + 0.4 = 1.0 s.
    finalRotationTweener = Tweens::DOLocalRotate(view, Vector3::zero(), 0.4f).SetDelay(0.4f).SetEase(Ease::InOutQuad);
    finalMoveTweener = Tweens::DOLocalMove(view, Vector3::zero(), 0.4f).SetDelay(0.4f).SetEase(Ease::InOutQuad);
    engine::Ref<InteractableServing> self(this);
    finalRotationTweener.OnStart([self] {
        if (self) self->ShowPouring(false);
    });
    finalRotationTweener.OnComplete([self] {
        if (self) self->IsBusy = false;
    });
}

void InteractableServing::CancelServingTransition() {
    for (engine::TweenHandle* t : {&initRotationTweener, &finalRotationTweener, &initMoveTweener, &finalMoveTweener}) {
        t->Kill();
        *t = engine::TweenHandle();
    }
    ShowPouring(false);
    // OnDrop comes through here on every drop, so an idle server has to leave before its View is
    // moved.
    if (!IsBusy) return;
    IsBusy = false;
    if (interactable && interactable->View) interactable->View->transform()->SetLocalPosition(Vector3::zero());
}
