/*
 * Turns one configured placement into SDK calls and the SDK's answers into calls on the manager.
 * LoadAd and ShowAd make the shared checks, then hand over to the Load and Show of the format, so
 * Show can rely on IsLoaded having been true. Banner and native units count as loaded while they
 * hold an object; full-screen units also ask the ad whether it can be shown. A full-screen ad can
 * be replaced while it is on screen, so those units track the newest ad and the visible one
 * separately.
 */
#include "services/ads/AdUnit.h"

#include "engine/core/EnumTable.h"
#include "engine/log/Debug.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/GameConfig.h"

namespace services {

using engine::Debug;

std::unique_ptr<AdUnit> AdUnit::Create(const AdUnitConfig& config, IAdUnitListener* adManager) {
    switch (config.adType) {
    case AdType::Banner:
    case AdType::MREC: return std::make_unique<BannerAdUnit>(config, adManager);
    case AdType::Interstitial:
    case AdType::InterstitialOpen: return std::make_unique<InterstitialAdUnit>(config, adManager);
    case AdType::Rewarded: return std::make_unique<RewardedAdUnit>(config, adManager);
    case AdType::AppOpen: return std::make_unique<AppOpenAdUnit>(config, adManager);
    case AdType::Native: return std::make_unique<NativeAdUnit>(config, adManager);
    }
    // Reached only by a value outside the enumerators, such as a 7 cast to AdType; the caller then
    // gets null.
    return nullptr;
}

// The manager pointer is kept without ownership and used without a null check, so it must be valid
// for as long as the unit can report.
AdUnit::AdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : config(unitConfig), adManager(manager) {
    MAX_RETRY = GameConfig::MaxRetryLoadAd;
}

sdk::AdRequest AdUnit::BuildRequest() {
    sdk::AdRequest request;
    request.tagForChildDirectedTreatment = true;
    request.nonPersonalizedAds = true;
    return request;
}

sdk::IAdsSdk& AdUnit::Sdk() { return sdk::AdsClients::Current().ads(); }

void AdUnit::ReportRevenue(const sdk::AdValue& value, const sdk::ResponseInfo& responseInfo) {
    // In floating point: whole-unit integer division would report 0 for
    // every impression worth less than one unit of currency.
    const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
    // A value of 2,500 micros is reported as 0.0025. Without an analytics instance the event is
    // dropped.
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->OnAdRevenuePaidEvent(revenue, responseInfo);
}

void AdUnit::LogShowEvent() const {
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->ShowAd(config.adType, config.adName);
}

// Neither early return reaches Load, so no load result is reported to the manager from them.
void AdUnit::LoadAd() {
    const std::string adUnitId = AdUnitId();
    if (adUnitId.empty()) {
        Debug::LogError("No valid ad unit ID provided for " + config.adName);
        return;
    }
    if (IsLoaded()) {
        // A banner or MREC that already has its view is shown again instead of requested again;
        // the other formats wait for an explicit ShowAd.
        if (config.adType == AdType::Banner || config.adType == AdType::MREC) ShowAd();
        Debug::Log(config.adName + " loaded............");
        return;
    }
    const sdk::AdRequest request = BuildRequest();
    Debug::Log("Loading ad " + config.adName + " with ID: " + MaskedAdUnitId(adUnitId));
    Load(request);
}

void AdUnit::ShowAd() {
    if (!IsLoaded()) return;
    Show();
}

// Banner and MREC ------------------------------------------------------------------

BannerAdUnit::~BannerAdUnit() { DestroyView(); }

void BannerAdUnit::DestroyView() {
    if (!bannerView) return;
    bannerView->Destroy();
    // IsLoaded tests this pointer, so clearing it is what makes the next LoadAd build a new view.
    bannerView.reset();
}

void BannerAdUnit::Load(const sdk::AdRequest& request) {
    Debug::Log(">>>>>>>>>>>>>>>>>LoadBannerOrMREC<<<<<<<<<<<<<<");
    // The old view has to go first: assigning the new one would only drop the pointer and skip its
    // Destroy call.
    DestroyView();
    const std::string adUnitId = AdUnitId();
    // An MREC always sits at (10, 10); its configured coordinates are not read.
    bannerView = config.adType == AdType::MREC
                     ? Sdk().CreateBannerView(adUnitId, sdk::AdSize::MediumRectangle(), 10, 10)
                     : Sdk().CreateBannerView(adUnitId, sdk::AdSize::AnchoredAdaptiveFullWidth(), config.position);
    const AdType type = config.adType;
    sdk::IBannerView& view = *bannerView;
    view.OnBannerAdLoaded.Add([this, type] { adManager->TriggerAdLoaded(type); });
    view.OnBannerAdLoadFailed.Add([this, type](const sdk::AdError& error) { adManager->TriggerAdFailedToLoad(type, error); });
    view.OnAdFullScreenContentOpened.Add([this, type] { adManager->RaiseAdShown(type); });
    view.OnAdFullScreenContentClosed.Add([this, type] {
        adManager->TriggerAdClosed(type);
        LogShowEvent();
    });
    // The paid handler is stored in the view itself, so a shared pointer captured here would form
    // a cycle and keep the view alive.
    std::weak_ptr<sdk::IBannerView> weak = bannerView;
    view.OnAdPaid.Add([weak](const sdk::AdValue& value) {
        if (auto v = weak.lock()) ReportRevenue(value, v->GetResponseInfo());
    });
    view.OnAdClicked.Add([this, type] { adManager->RaiseAdClicked(type); });
    // Requested last, so that an answer given during this call already finds its handlers.
    view.LoadAd(request);
}

void BannerAdUnit::Show() {
    Debug::Log("Show " + config.adName + " with ID: " + MaskedAdUnitId(AdUnitId()));
    bannerView->Show();
    adManager->RaiseAdShown(config.adType);
}

// Once hidden, the unit is no longer loaded: ShowAd does nothing until LoadAd has created another
// view.
void BannerAdUnit::HideBanner() {
    if (config.adType != AdType::Banner || !bannerView) return;
    DestroyView();
    Debug::Log("Banner " + config.adName + " hidden");
}

void BannerAdUnit::HideMREC() {
    if (config.adType != AdType::MREC || !bannerView) return;
    DestroyView();
    Debug::Log("MREC " + config.adName + " hidden");
}

// Full-screen formats ----------------------------------------------------------------

template <class Ad>
FullScreenAdUnit<Ad>::~FullScreenAdUnit() {
    if (ad) ad->Destroy();
    // Both pointers may hold the same ad, which must be destroyed once only.
    if (onScreen && onScreen != ad) onScreen->Destroy();
}

template <class Ad>
void FullScreenAdUnit<Ad>::Retire(const std::shared_ptr<Ad>& old) {
    // The ad on screen still owes its closed event; it is released then.
    if (old && old != onScreen) old->Destroy();
}

template <class Ad>
void FullScreenAdUnit<Ad>::OnLoaded(std::shared_ptr<Ad> loaded, const std::optional<sdk::AdError>& error) {
    const AdType type = config.adType;
    // A failed load leaves the earlier ad in place, so the unit may still be showable after
    // reporting the error.
    if (error) {
        adManager->TriggerAdFailedToLoad(type, *error);
        return;
    }
    if (!loaded) return;
    // If A is on screen when B arrives, Retire leaves A alone and B becomes the current ad. When A
    // closes, OnClosed sees that it is not B and destroys it. If A is not on screen, it is
    // destroyed here.
    if (loaded != ad) Retire(ad);
    ad = loaded;
    std::weak_ptr<Ad> weak = loaded;
    loaded->OnAdFullScreenContentOpened.Add([this, weak] {
        if (auto which = weak.lock()) OnOpened(which);
    });
    loaded->OnAdFullScreenContentClosed.Add([this, weak] {
        if (auto which = weak.lock()) OnClosed(which);
    });
    loaded->OnAdClicked.Add([this, type] { adManager->RaiseAdClicked(type); });
    loaded->OnAdPaid.Add([weak](const sdk::AdValue& value) {
        if (auto which = weak.lock()) ReportRevenue(value, which->GetResponseInfo());
    });
    // Reported after the ad is stored and its handlers are added, so a manager that shows it from
    // this call finds everything in place.
    adManager->TriggerAdLoaded(type);
}

template <class Ad>
void FullScreenAdUnit<Ad>::OnOpened(const std::shared_ptr<Ad>& which) {
    // Set before the manager is told: a new ad arriving during that call would otherwise make
    // Retire destroy the visible one.
    onScreen = which;
    adManager->RaiseAdShown(config.adType);
    if (ShowEventOnOpen()) LogShowEvent();
}

template <class Ad>
void FullScreenAdUnit<Ad>::OnClosed(const std::shared_ptr<Ad>& which) {
    // Cleared before the manager hears of the close, so a replacement loaded in response can
    // retire this ad. If it is still the current ad, it stays in the unit until replaced or the
    // unit is destroyed.
    if (onScreen == which) onScreen.reset();
    // Replaced while on screen: nothing refers to it any more.
    if (which != ad) which->Destroy();
    adManager->TriggerAdClosed(config.adType);
    if (!ShowEventOnOpen()) LogShowEvent();
}

// The template's member bodies are in this source file, so each ad type used by a subclass needs
// its instantiation here.
template class FullScreenAdUnit<sdk::IInterstitialAd>;
template class FullScreenAdUnit<sdk::IRewardedAd>;
template class FullScreenAdUnit<sdk::IAppOpenAd>;

namespace {

/// The SDK's answer to this unit, or a release of the ad when the unit is gone.
template <class Ad, class Unit>
sdk::AdLoadCallback<Ad> Answer(Unit* unit, const std::shared_ptr<bool>& alive,
                               void (Unit::*handle)(std::shared_ptr<Ad>, const std::optional<sdk::AdError>&)) {
    // The callback does not keep the unit alive. The weak flag expires with the unit, and an ad
    // that arrives after that has no owner left, so it is destroyed on the spot.
    return [unit, weak = std::weak_ptr(alive), handle](std::shared_ptr<Ad> ad, std::optional<sdk::AdError> error) {
        if (weak.lock()) (unit->*handle)(std::move(ad), error);
        else if (ad) ad->Destroy();
    };
}

} // namespace

void InterstitialAdUnit::Load(const sdk::AdRequest& request) {
    // OnLoaded is protected, so its address must be taken through the derived class, yet the
    // pointer has the base's type; that is why the unit type is spelled out.
    Sdk().LoadInterstitial(AdUnitId(), request, Answer<sdk::IInterstitialAd, FullScreenAdUnit>(this, alive, &InterstitialAdUnit::OnLoaded));
}

void RewardedAdUnit::Load(const sdk::AdRequest& request) {
    Sdk().LoadRewarded(AdUnitId(), request, Answer<sdk::IRewardedAd, FullScreenAdUnit>(this, alive, &RewardedAdUnit::OnLoaded));
}

void RewardedAdUnit::Show() {
    // The reward's contents are ignored; the manager learns only that one was earned. The flag is
    // checked because the callback holds the unit's bare address.
    ad->Show([this, weak = std::weak_ptr(alive)](const sdk::Reward&) {
        if (weak.lock()) adManager->RaiseUserEarnedReward();
    });
}

void AppOpenAdUnit::Load(const sdk::AdRequest& request) {
    Sdk().LoadAppOpen(AdUnitId(), request, Answer<sdk::IAppOpenAd, FullScreenAdUnit>(this, alive, &AppOpenAdUnit::OnLoaded));
}

// Native ------------------------------------------------------------------------------

NativeAdUnit::~NativeAdUnit() {
    // The loader is shared and could outlive this unit, while its handlers hold the unit's
    // address.
    RemoveLoaderHandlers();
    if (nativeAd) nativeAd->Destroy();
}

// The stored handler numbers belong to the current loader, so this must run before adLoader is
// replaced.
void NativeAdUnit::RemoveLoaderHandlers() {
    if (!adLoader) return;
    adLoader->OnNativeAdLoaded.Remove(loadedHandler);
    adLoader->OnAdFailedToLoad.Remove(failedHandler);
}

void NativeAdUnit::Load(const sdk::AdRequest& request) {
    RemoveLoaderHandlers();
    adLoader = Sdk().CreateNativeAdLoader(AdUnitId());
    loadedHandler = adLoader->OnNativeAdLoaded.Add([this](const std::shared_ptr<sdk::INativeAd>& loaded) {
        // If the same ad is delivered again, it must survive, as it is about to be stored.
        if (nativeAd && nativeAd != loaded) nativeAd->Destroy();
        nativeAd = loaded;
        adManager->TriggerAdLoaded(AdType::Native);
    });
    failedHandler = adLoader->OnAdFailedToLoad.Add(
        [this](const sdk::AdError& error) { adManager->TriggerAdFailedToLoad(AdType::Native, error); });
    adLoader->LoadAd(request);
}

void NativeAdUnit::Show() { adManager->RaiseAdShown(AdType::Native); }

} // namespace services
