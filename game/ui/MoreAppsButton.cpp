/*
 * Shows, hides and animates a floating button as the game state changes. Start subscribes to the
 * state and applies the current one; reaching the title screen starts Appear, which waits for the
 * catalogue, fills the icon once and slides the group in. Appear then starts Wiggle, which queues
 * one burst of tweens and starts itself again with a longer wait. Returning to the title stops the
 * running coroutines first, so these chains do not pile up.
 */
#include "game/ui/MoreAppsButton.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/ui/MoreAppsText.h"
#include "game/ui/UIController.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void MoreAppsButton::Fields(engine::FieldTable<MoreAppsButton>& t) {
    t.Field("moreAppsButtonCanvas", &MoreAppsButton::moreAppsButtonCanvas);
    t.Field("moreAppsButtonGroup", &MoreAppsButton::moreAppsButtonGroup);
    t.Field("iconTransform", &MoreAppsButton::iconTransform);
    t.Field("iconImage", &MoreAppsButton::iconImage);
    t.Field("adBadge", &MoreAppsButton::adBadge);
    t.Field("rotateToLeft", &MoreAppsButton::rotateToLeft);
    t.Field("rotateToRight", &MoreAppsButton::rotateToRight);
    t.Field("scaleToSmall", &MoreAppsButton::scaleToSmall);
    t.Field("scaleToBig", &MoreAppsButton::scaleToBig);
    t.Field("timeInterval", &MoreAppsButton::timeInterval);
    t.Field("animationDelay3secs", &MoreAppsButton::animationDelay3secs);
    t.Field("animationDelay5secs", &MoreAppsButton::animationDelay5secs);
    t.Field("showButtonDelay", &MoreAppsButton::showButtonDelay);
    t.State("isAdLoaded", &MoreAppsButton::isAdLoaded);
    t.Method("ShowMoreApps", &MoreAppsButton::ShowMoreApps);
}

void MoreAppsButton::ShowMoreApps() {
    if (UIController* ui = UIController::instance()) ui->ShowMoreApps();
}

void MoreAppsButton::Start() {
    if (GameManager* manager = GameManager::instance())
        manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
    if (iconTransform) {
        iconTransform->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
        iconTransform->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
    // Parks the group at its hidden height, so it is not seen in place before the first slide.
    if (moreAppsButtonGroup) moreAppsButtonGroup->anchoredPosition.y = HiddenY;
    // Nothing to show until the catalogue is there.
    if (moreAppsButtonCanvas && !isAdLoaded) moreAppsButtonCanvas->SetEnabled(false);
    // The subscription reports only changes from now on, so the state already in force is applied
    // by hand.
    OnGameStateChanged();
}

void MoreAppsButton::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
    case GameState::Intro:
    // This deactivates the button's own object, so its return depends on the state subscription
    // still being called while it is inactive.
    case GameState::Playing: gameObject()->SetActive(false); break;
    case GameState::GameTitle:
        gameObject()->SetActive(true);
        StopAllCoroutines(); // one slide and one wiggle at a time
        StartCoroutine(Appear());
        break;
    case GameState::Paused: break;
    }
}

engine::Routine MoreAppsButton::Appear() {
    co_await engine::WaitUntil{[] {
        GameManager* manager = GameManager::instance();
        return manager && manager->adBundleLoader && manager->adBundleLoader->isAdBundleLoaded();
    }};
    // The wait can last any number of frames and the game may have left the title meanwhile, so
    // the state is checked again before anything is shown.
    GameManager* manager = GameManager::instance();
    if (!manager || manager->gameState() != GameState::GameTitle) co_return;
    if (moreAppsButtonCanvas) moreAppsButtonCanvas->SetEnabled(true);
    ShowAdMark(adBadge.get());
    // The icon is chosen once; later visits to the title reuse the unit copied into the member.
    if (!isAdLoaded) {
        if (const services::MoreAppsUnit* unit = manager->adBundleLoader->GetMoreAppsUnitForButton()) moreAppsUnit = *unit;
        if (iconImage) iconImage->picture = moreAppsUnit.icon.get();
        isAdLoaded = true;
    }
    if (moreAppsButtonGroup) {
        // Put back to hidden on each visit, so the slide replays instead of starting at its own
        // target.
        moreAppsButtonGroup->anchoredPosition.y = HiddenY;
        Tweens::DOAnchorPosY(moreAppsButtonGroup.get(), 0.0f, SlideSeconds).SetEase(Ease::OutQuint).SetDelay(showButtonDelay);
    }
    // Set after the tween above has taken the old value: with the defaults the first slide waits
    // 1.5 s and later ones 0.2 s.
    showButtonDelay = 0.2f;
    // This wait runs alongside the slide. With the defaults the first slide ends at 1.5 + 0.4 =
    // 1.9 s, before the wiggle at 3 s.
    StartCoroutine(Wiggle(animationDelay3secs));
}

engine::Routine MoreAppsButton::Wiggle(float wait) {
    co_await engine::WaitForSeconds{wait};
    // Returning here also ends the chain, since the next wiggle is started at the bottom; the next
    // Appear begins a new one.
    if (!gameObject()->activeInHierarchy() || !iconTransform) co_return;
    engine::Transform* icon = iconTransform.get();
    const float t = timeInterval;
    const Vector3 rotations[] = {rotateToLeft, rotateToRight, rotateToLeft, rotateToRight,
                                 rotateToLeft, rotateToRight, rotateToLeft, Vector3(0.0f, 0.0f, 0.0f)};
    // Start times in units of t. With t = 0.1 the first tilt runs from 0 to 0.1 s, the second
    // starts at 0.2 s, and the last, back to upright, ends at 0.9 s.
    const float rotationDelays[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i)
        Tweens::DOLocalRotate(icon, rotations[i], t).SetEase(Ease::Linear).SetDelay(rotationDelays[i] * t);
    // The scale runs beside the rotation: with t = 0.1 it shrinks by 0.1 s, grows from 0.3 to 0.4
    // s and is back to 1 at 1.0 s.
    Tweens::DOScale(icon, scaleToSmall, t).SetEase(Ease::Linear);
    Tweens::DOScale(icon, scaleToBig, t).SetEase(Ease::Linear).SetDelay(3 * t);
    Tweens::DOScale(icon, Vector3(1.0f, 1.0f, 1.0f), t).SetEase(Ease::Linear).SetDelay(9 * t);
    StartCoroutine(Wiggle(animationDelay5secs));
}
