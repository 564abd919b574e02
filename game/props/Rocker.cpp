#include "game/props/Rocker.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/Interactable.h"
#include "game/props/TapParticles.h"
#include "game/ui/UiSound.h"

using engine::Ease;
using engine::Tweens;

void Rocker::Fields(engine::FieldTable<Rocker>& t) {
    t.Field("RockerView", &Rocker::RockerView);
    t.Field("RockerGiraffe", &Rocker::RockerGiraffe);
    t.Field("RockerZebra", &Rocker::RockerZebra);
    t.State("isShowingGiraffe", &Rocker::isShowingGiraffe);
    t.State("characterSitted", &Rocker::characterSitted);
}

void Rocker::Start() {
    isShowingGiraffe = true;
    ShowAnimal();
}

void Rocker::OnDestroy() {
    startBalanceTween.Kill();
    balancingTween.Kill();
    endBalanceTween.Kill();
}

void Rocker::ShowAnimal() {
    if (RockerGiraffe) RockerGiraffe->SetActive(isShowingGiraffe);
    if (RockerZebra) RockerZebra->SetActive(!isShowingGiraffe);
}

void Rocker::SwitchAnimal() {
    isShowingGiraffe = !isShowingGiraffe;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    game::TapParticlesAt(transform(), 50.0f);
    ShowAnimal();
}

void Rocker::OnCharacterCaptured(Interactable* interactable) {
    characterSitted = interactable;
    StartRocking();
}

void Rocker::StartRocking() {
    startBalanceTween.Kill();
    endBalanceTween.Kill();
    balancingTween.Kill(); // back on within the half swing it was stopping in: one motion, not two
    if (!RockerView) return;
    startBalanceTween = Tweens::DOLocalRotate(RockerView.get(), {0, Heading, balanceDir}, 0.3f)
                            .OnComplete([this] { Rock(-balanceDir); });
}

// One half swing at a time, so that a rocker left alone stops at the end of the
// half it is in; forwards and back for as long as someone sits on it.
void Rocker::Rock(float towards) {
    balancingTween.Kill();
    if (!RockerView) return;
    balancingTween = Tweens::DOLocalRotate(RockerView.get(), {0, Heading, towards}, HalfSwing)
                         .SetEase(Ease::InOutQuad)
                         .OnComplete([this, towards] {
                             if (characterSitted) Rock(-towards);
                             else Settle();
                         });
}

void Rocker::Settle() {
    startBalanceTween.Kill();
    endBalanceTween.Kill();
    if (!RockerView) return;
    endBalanceTween = Tweens::DOLocalRotate(RockerView.get(), {0, Heading, 0}, 0.5f);
}
