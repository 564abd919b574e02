/*
 * Keeps at most one native ad and the loader that fetched it. LoadAndShow goes ahead only with a
 * unit id and an initialised ads service, clears the previous pair, then waits for the new
 * loader's answer. The success handler stores the ad where Ad() finds it; a failure is only logged
 * and leaves Ad() null.
 */
#include "services/ads/NativeOverlayAd.h"

#include "engine/log/Debug.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdUnit.h"
#include "services/ads/AdUnitConfig.h"

namespace services {

using engine::Debug;

NativeOverlayAd::NativeOverlayAd(std::string unitId) : adUnitId(std::move(unitId)) {}

NativeOverlayAd::~NativeOverlayAd() { Destroy(); }

void NativeOverlayAd::LoadAndShow() {
    if (adUnitId.empty()) {
        Debug::LogError("[NativeOverlayAd] Ad unit ID is not set.");
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->isAdServiceInitialized()) {
        Debug::Log("[NativeOverlayAd] Ads SDK not initialised; nothing loaded.");
        return;
    }
    Destroy();
    Debug::Log("[NativeOverlayAd] Loading native overlay ad (" + MaskedAdUnitId(adUnitId) + ")");
    loader = sdk::AdsClients::Current().ads().CreateNativeAdLoader(adUnitId);
    // The handler holds a weak link, so an ad arriving after this object has gone is destroyed at
    // once instead of being stored through a dead pointer.
    std::weak_ptr<NativeOverlayAd*> weak = self;
    loader->OnNativeAdLoaded.Add([weak](const std::shared_ptr<sdk::INativeAd>& loaded) {
        auto owner = weak.lock();
        if (!owner) return loaded->Destroy();
        (*owner)->ad = loaded;
        Debug::Log("[NativeOverlayAd] Native overlay ad shown.");
    });
    loader->OnAdFailedToLoad.Add([](const sdk::AdError& error) {
        Debug::LogError("[NativeOverlayAd] Failed to load native overlay ad: " + error.GetMessage());
    });
    loader->LoadAd(AdUnit::BuildRequest());
}

void NativeOverlayAd::Destroy() {
    if (ad) ad->Destroy();
    ad.reset();
    if (loader) {
        loader->OnNativeAdLoaded.Clear();
        loader->OnAdFailedToLoad.Clear();
        loader->OnNativeAdClicked.Clear();
    }
    loader.reset();
}

} // namespace services
