#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/NativeAdType.h"
#include "services/ads/AdType.h"
#include "services/sdk/IAdsSdk.h"

class TimeBreakUI;
namespace services {
class AdManager;
}

/// One native ad for one placement, laid out in the game's own panel: the
/// ad's texts, icon, main image, rating and ad-choices logo fill the widgets
/// that are set, and those widgets are registered with the ad so a tap on
/// them is the ad's click. Banners and MRECs load when shown and show when
/// bound; a native interstitial loads ahead and shows on Show. No load goes
/// to the SDK before its initialisation has finished; a load asked for
/// earlier waits for it. A replaced ad and the loader before it are released.
class NativeAdPresenter : public engine::Component {
public:
    static void Fields(engine::FieldTable<NativeAdPresenter>& t);

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> headline;
    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::ui::Text> callToAction;
    engine::Ref<engine::ui::Image> adChoicesLogo;
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Image> starRatingBar; ///< a filled image: rating ÷ 5
    engine::Ref<engine::ui::Image> adBadge;       ///< shown only with an ad-choices logo
    std::string adUnitId;                         ///< the network's id of the placement
    bool autoRefresh = true;                      ///< not read
    bool autoLoad = true;
    float refreshInterval = 30.0f; ///< not read
    NativeAdType adType = NativeAdType::Banner;
    std::string adName = "NativeAd"; ///< in logs and analytics events
    engine::Ref<::TimeBreakUI> TimeBreakUI;
    engine::Ref<engine::GameObject> nativePanel;

    /// Raised when a native interstitial closes or has nothing to show.
    services::sdk::AdEvent<> OnCloseAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void BindNativeAd(const std::shared_ptr<services::sdk::INativeAd>& ad);

    const std::shared_ptr<services::sdk::INativeAd>& nativeAd() const { return ad; }
    /// A load waits for the SDK's initialisation.
    bool LoadWaiting() const { return loadWaiting; }

private:
    void LoadNativeAd();
    void HandleNativeAdLoaded(const std::shared_ptr<services::sdk::INativeAd>& loaded);
    void HandleAdFailedToLoad(const services::sdk::AdError& error);
    void OnAdClosed(services::AdType closed);
    /// The break panel it belongs to is closed: results are dropped.
    bool BreakPanelClosed() const;
    void ReleaseAd();
    void ReleaseLoader();

    std::shared_ptr<services::sdk::INativeAd> ad;
    std::shared_ptr<services::sdk::INativeAdLoader> loader;
    engine::Ref<services::AdManager> adManager;
    int adClosedHandler = 0;
    int initHandler = 0;
    bool loadWaiting = false;
    bool hasAd = false; ///< for the state dump
};
