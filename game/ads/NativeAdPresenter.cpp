/*
 * Loads a native ad, binds it to the panel's widgets and keeps it until it is replaced, hidden or
 * the presenter is destroyed. A load asked for before the ads service is ready is remembered and
 * run from the initialisation event. Banner and MREC types open the panel as soon as an ad is
 * bound, and turn to the ad manager's own formats when the load fails. The interstitial type only
 * stores the bound ad; Show opens it later, also after another full-screen ad closes, and Hide
 * releases it and loads the next.
 */
#include "game/ads/NativeAdPresenter.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "game/ads/NativeAdAssets.h"
#include "game/ads/TimeBreakUI.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUnit.h"
#include "services/ads/AdUnitConfig.h"
#include "services/ads/FamiliesMode.h"
#include "services/analytics/FirebaseManager.h"

using engine::Debug;
using services::AdManager;
using services::AdType;
namespace sdk = services::sdk;

namespace {
void LogEvent(const std::string& name) {
    if (services::FirebaseManager* firebase = services::FirebaseManager::Instance()) firebase->LogEvent(name);
}
engine::GameObject* ObjectOf(engine::Component* widget) { return widget ? widget->gameObject() : nullptr; }
} // namespace

void NativeAdPresenter::Fields(engine::FieldTable<NativeAdPresenter>& t) {
    t.Field("icon", &NativeAdPresenter::icon);
    t.Field("headline", &NativeAdPresenter::headline);
    t.Field("body", &NativeAdPresenter::body);
    t.Field("callToAction", &NativeAdPresenter::callToAction);
    t.Field("adChoicesLogo", &NativeAdPresenter::adChoicesLogo);
    t.Field("mainImage", &NativeAdPresenter::mainImage);
    t.Field("starRatingBar", &NativeAdPresenter::starRatingBar);
    t.Field("adBadge", &NativeAdPresenter::adBadge);
    t.Field("adUnitId", &NativeAdPresenter::adUnitId);
    t.Field("autoRefresh", &NativeAdPresenter::autoRefresh);
    t.Field("autoLoad", &NativeAdPresenter::autoLoad);
    t.Field("refreshInterval", &NativeAdPresenter::refreshInterval);
    t.Field("adType", &NativeAdPresenter::adType);
    t.Field("adName", &NativeAdPresenter::adName);
    t.Field("TimeBreakUI", &NativeAdPresenter::TimeBreakUI);
    t.Field("nativePanel", &NativeAdPresenter::nativePanel);
    t.State("nativeAd", &NativeAdPresenter::hasAd);
    t.State("loadWaiting", &NativeAdPresenter::loadWaiting);
    t.Method("Show", &NativeAdPresenter::Show);
    t.Method("Hide", &NativeAdPresenter::Hide);
}

void NativeAdPresenter::Awake() {
    if (nativePanel) nativePanel->SetActive(false);
    adManager = AdManager::Instance();
    if (!adManager) return;
    // Both handlers capture the raw `this`, so their ids are kept for OnDestroy to remove them.
    adClosedHandler = adManager->OnAdClosed.Add([this](AdType closed) { OnAdClosed(closed); });
    initHandler = adManager->OnAdServiceInitialized.Add([this] {
        if (!loadWaiting) return;
        loadWaiting = false;
        LoadNativeAd();
    });
}

void NativeAdPresenter::Start() {
    if (autoLoad) LoadNativeAd();
}

void NativeAdPresenter::OnDestroy() {
    // Unsubscribing comes first, so the manager cannot call into a presenter that is being torn
    // down.
    if (adManager) {
        adManager->OnAdClosed.Remove(adClosedHandler);
        adManager->OnAdServiceInitialized.Remove(initHandler);
    }
    ReleaseAd();
    ReleaseLoader();
}

void NativeAdPresenter::OnAdClosed(AdType closed) {
    if ((closed == AdType::Interstitial || closed == AdType::Rewarded) && adType == NativeAdType::Interstitial) Show();
}

bool NativeAdPresenter::BreakPanelClosed() const {
    // True only when a TimeBreakUI is assigned and its panel is missing or inactive. A presenter
    // without one gets false, so its load results are handled as usual.
    return TimeBreakUI && !(TimeBreakUI->panel && TimeBreakUI->panel->activeSelf());
}

void NativeAdPresenter::ReleaseAd() {
    // The ad is a shared pointer, so resetting it drops only this share; Destroy ends the ad
    // itself even if another holder remains.
    if (ad) ad->Destroy();
    ad.reset();
    hasAd = false;
}

void NativeAdPresenter::ReleaseLoader() {
    if (!loader) return;
    // Handlers are cleared before the pointer is dropped, so a loader still held elsewhere has
    // nothing here left to call.
    loader->OnNativeAdLoaded.Clear();
    loader->OnAdFailedToLoad.Clear();
    loader->OnNativeAdClicked.Clear();
    loader.reset();
}

void NativeAdPresenter::LoadNativeAd() {
    if (adUnitId.empty()) {
        Debug::LogError("[NativeAdPresenter] Ad unit ID is not set.");
        return;
    }
    // The SDK's load calls are valid only after its start-up; without consent it never comes.
    if (!adManager || !adManager->isAdServiceInitialized()) {
        // Only the first early request logs. Repeated ones share the flag, so the initialisation
        // event starts a single load.
        if (!loadWaiting) Debug::Log("[NativeAdPresenter] Ads SDK not initialised; " + adName + " waits for it.");
        loadWaiting = true;
        return;
    }
    Debug::Log("[NativeAdPresenter] Loading native ad: " + adName + " (" + services::MaskedAdUnitId(adUnitId) + ")");
    // Every load has a fresh loader; the one before it would only report late.
    ReleaseLoader();
    loader = sdk::AdsClients::Current().ads().CreateNativeAdLoader(adUnitId);
    // The callbacks hold a Ref instead of `this`, because a result can arrive after the presenter
    // is gone; the Ref then tests false.
    engine::Ref<NativeAdPresenter> self(this);
    loader->OnNativeAdLoaded.Add([self](const std::shared_ptr<sdk::INativeAd>& loaded) {
        if (self) self->HandleNativeAdLoaded(loaded);
        else loaded->Destroy();
    });
    loader->OnAdFailedToLoad.Add([self](const sdk::AdError& error) {
        if (self) self->HandleAdFailedToLoad(error);
    });
    loader->OnNativeAdClicked.Add([self] {
        if (!self) return;
        Debug::Log("[NativeAdPresenter] Native " + self->adName + " ad clicked.");
        LogEvent("ad_native_" + self->adName + "_click");
    });
    // The request goes out last, so the handlers are in place even if the loader answers at once.
    loader->LoadAd(services::AdUnit::BuildRequest());
}

void NativeAdPresenter::HandleNativeAdLoaded(const std::shared_ptr<sdk::INativeAd>& loaded) {
    // The break panel may have closed while the load was running; the late ad is destroyed
    // unbound, and any earlier ad stays as it was.
    if (BreakPanelClosed()) {
        Debug::LogError("[NativeAdPresenter] Cancel load TimeBreakUI disable.HandleNativeAdLoaded ");
        loaded->Destroy();
        return;
    }
    Debug::Log("[NativeAdPresenter] Native ad loaded successfully.");
    // The previous ad is destroyed before it is replaced, but the same ad delivered again must
    // survive, since it is bound again below.
    if (ad != loaded) ReleaseAd();
    ad = loaded;
    hasAd = true;
    BindNativeAd(ad);
    LogEvent("ad_native_" + adName + "_show");
}

void NativeAdPresenter::HandleAdFailedToLoad(const sdk::AdError& error) {
    Debug::LogError("[NativeAdPresenter] Failed to load native ad: " + error.GetMessage());
    if (BreakPanelClosed()) {
        Debug::LogError("[NativeAdPresenter] Cancel load TimeBreakUI disable.HandleAdFailedToLoad ");
        return;
    }
    // The ad manager's own format fills the place of a failed MREC or banner. An interstitial has
    // no such substitute here and only logs the failure.
    if (adManager) {
        if (adType == NativeAdType::MREC) adManager->LoadAdSequentially(AdType::MREC);
        if (adType == NativeAdType::Banner) adManager->LoadAdSequentially(AdType::Banner);
    }
    LogEvent("ad_native_" + adName + "_fail");
}

void NativeAdPresenter::BindNativeAd(const std::shared_ptr<sdk::INativeAd>& bound) {
    if (!bound) {
        Debug::LogWarning("[NativeAdPresenter] No native ad to bind.");
        return;
    }
    native_assets::ShowText(headline.get(), bound->GetHeadlineText());
    native_assets::ShowText(body.get(), bound->GetBodyText());
    native_assets::ShowText(callToAction.get(), bound->GetCallToActionText());
    native_assets::ShowPicture(icon.get(), bound->GetIconTexture());
    const auto logo = bound->GetAdChoicesLogoTexture();
    native_assets::ShowPicture(adChoicesLogo.get(), logo);
    native_assets::ShowPicture(mainImage.get(), native_assets::FirstImage(*bound));
    if (starRatingBar) {
        const double rating = bound->GetStarRating();
        // The fill is the share of five stars, so 4.5 gives 0.9, and the clamp keeps odd ratings
        // within the bar. A rating of zero hides the bar and leaves its old fill alone.
        if (rating > 0) starRatingBar->fillAmount = static_cast<float>(std::clamp(rating / 5.0, 0.0, 1.0));
        starRatingBar->gameObject()->SetActive(rating > 0);
    }
    // In families mode the panel always says it is an ad, logo or not.
    if (adBadge) adBadge->gameObject()->SetActive(logo.has_value() || services::FamiliesMode::IsOn());

    // Widgets are registered whenever they exist, including those just switched off for lack of
    // content.
    if (icon) bound->RegisterIconImageGameObject(ObjectOf(icon.get()));
    if (headline) bound->RegisterHeadlineTextGameObject(ObjectOf(headline.get()));
    if (body) bound->RegisterBodyTextGameObject(ObjectOf(body.get()));
    if (callToAction) bound->RegisterCallToActionTextGameObject(ObjectOf(callToAction.get()));
    if (adChoicesLogo) bound->RegisterAdChoicesLogoGameObject(ObjectOf(adChoicesLogo.get()));
    if (mainImage) bound->RegisterImageGameObjects({ObjectOf(mainImage.get())});

    // An interstitial stops at binding: its panel stays as it is until Show opens it.
    if (adType != NativeAdType::Interstitial) {
        if (nativePanel) nativePanel->SetActive(true);
        if (adType == NativeAdType::Banner && adManager) adManager->HideBanner();
        // The native MREC is a placement of its own: no SDK banner beside it.
        if (adType == NativeAdType::MREC && adManager && services::FamiliesMode::IsOn()) adManager->HideBanner();
    }
    Debug::Log("[NativeAdPresenter] Native ad bound to UI successfully.");
}

void NativeAdPresenter::Show() {
    // Other types do not reopen a stored ad: showing means loading a new one, and binding it opens
    // the panel.
    if (adType != NativeAdType::Interstitial) {
        LoadNativeAd();
        return;
    }
    if (ad) {
        if (nativePanel) nativePanel->SetActive(true);
        if (adManager) adManager->HideBanner();
        return;
    }
    // Nothing is ready, so a load is started for a later Show, and the close event is raised
    // although no panel opened, letting listeners carry on.
    LoadNativeAd();
    OnCloseAd.Raise();
    Debug::LogError("[NativeAdPresenter] No native Interstitial ad to show.");
}

void NativeAdPresenter::Hide() {
    // The ad is released before the next load, so Show cannot reopen one that was already
    // dismissed.
    ReleaseAd();
    if (adType == NativeAdType::Interstitial) {
        LoadNativeAd();
        OnCloseAd.Raise();
    } else if (adManager) {
        // The ad manager's view is hidden too, since it may be standing in after a failed native
        // load.
        if (adType == NativeAdType::MREC) adManager->HideMREC();
        else adManager->HideBanner();
    }
    if (nativePanel) nativePanel->SetActive(false);
}
