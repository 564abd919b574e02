/*
 * Opens and closes a popup by fading its canvas group and scaling its transform. Show and Close
 * report to the UI controller, switch isTapAllowed and play the sound, then leave the animation to
 * UnHide and Hide. Both of those first stop whatever animation is still running, so a popup can be
 * reopened in the middle of closing. Close may end by asking for an interstitial ad.
 */
#include "game/ui/PopupUIManagerWindowBase.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UIController.h"
#include "kit/SoundKit.h"
#include "services/ads/AdManager.h"
#include "services/ads/FamiliesMode.h"
#include "services/config/GameConfig.h"

using engine::Ease;
using engine::Tweens;

void PopupUIManagerWindowBase::Fields(engine::FieldTable<PopupUIManagerWindowBase>& t) {
    t.State("canvasGroup", &PopupUIManagerWindowBase::canvasGroup);
    t.State("isTapAllowed", &PopupUIManagerWindowBase::isTapAllowed);
}

// An override has to call this one, or the fades work without the group.
void PopupUIManagerWindowBase::OnEnable() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void PopupUIManagerWindowBase::Show(bool playSound, float delay) {
    if (UIController* ui = UIController::instance()) ui->OnPopupShowed(this);
    isTapAllowed = true;
    if (playSound) PlayWindowClip(true);
    UnHide(delay);
}

void PopupUIManagerWindowBase::Close(bool playSound, float delay, bool closeOthers) {
    OnClosing();
    if (UIController* ui = UIController::instance()) ui->OnPopupClosed(this, closeOthers);
    isTapAllowed = false;
    if (playSound) PlayWindowClip(false);
    Hide(delay);
    engine::Debug::Log(">>>>>>>>Close button tapped");
    // With the setting on, an ad is skipped only when both hold: the popup is for grown-ups and
    // families mode is on.
    if (services::GameConfig::ShowAdsCloseWindows && !(ForGrownUps() && services::FamiliesMode::IsOn()))
        if (services::AdManager* ads = services::AdManager::Instance())
            ads->ShowAd(services::AdType::Interstitial, "closewindow");
}

void PopupUIManagerWindowBase::StopAnimations() {
    // The popup itself is the target of the timed switch-off that Hide uses when there is no
    // group.
    Tweens::Kill(this);
    Tweens::Kill(transform());
    if (canvasGroup) Tweens::Kill(canvasGroup.get());
}

void PopupUIManagerWindowBase::UnHide(float delay) {
    StopAnimations();
    // Comes before the group is used, because activation is what looks it up through OnEnable.
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        Tweens::DOFade(canvasGroup.get(), 1.0f, FadeSeconds).SetDelay(delay).SetEase(Ease::OutQuad);
    }
    transform()->SetLocalScale(engine::Vector3::one() * SmallScale);
    Tweens::DOScale(transform(), 1.0f, ScaleSeconds).SetDelay(delay).SetEase(Ease::OutExpo);
}

void PopupUIManagerWindowBase::Hide(float delay) {
    StopAnimations();
    engine::Ref<engine::GameObject> self(gameObject());
    const auto switchOff = [self] {
        if (self) self->SetActive(false);
    };
    // Starts from full size and opacity, even if the opening was cut short halfway.
    transform()->SetLocalScale(engine::Vector3::one());
    if (canvasGroup) {
        canvasGroup->alpha = 1.0f;
        Tweens::DOFade(canvasGroup.get(), 0.0f, FadeSeconds).SetDelay(delay).SetEase(Ease::OutQuad).OnComplete(switchOff);
    } else {
        // Without a group there is nothing to fade; it still goes off when the fade would have ended.
        Tweens::Sequence().AppendInterval(delay + FadeSeconds).AppendCallback(switchOff).SetTarget(this);
    }
    // The scale takes 0.3 seconds but the fade only 0.1, so the object goes off before the
    // shrinking is finished; the next UnHide stops what is left of it.
    Tweens::DOScale(transform(), SmallScale, ScaleSeconds).SetDelay(delay).SetEase(Ease::OutExpo);
}

void PopupUIManagerWindowBase::PlayWindowClip(bool open) {
    UIController* ui = UIController::instance();
    engine::AudioClip* clip = !ui ? nullptr : open ? ui->openWindowClip.get() : ui->closeWindowClip.get();
    if (!clip) return;
    if (auto* kit = BramwickKit::Singleton<BramwickKit::SoundKit>::instance())
        kit->PlayClip(clip, BramwickKit::SoundKitChannel::SFX_CHANNEL);
}
