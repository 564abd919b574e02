#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/time/Routine.h"
#include "kit/SDKSingleton.h"
#include "services/ads/AdType.h"
#include "services/ads/AdUnit.h"
#include "services/ads/AdUnitConfig.h"
#include "services/ads/GlobalAdRetryController.h"
#include "services/ads/GoogleAdmobMediation.h"
#include "services/ads/IAdUnitListener.h"
#include "services/sdk/IAdsSdk.h"

namespace services {

/// The game's one way to ads: every moment that may show one asks here with
/// a format and a short text naming the moment. Until the ads SDK reports
/// that it is initialised, every show is dropped silently and no load
/// reaches the SDK, whatever the network monitor or a caller asks.
///
/// The requests are virtual so a test can stand in a recorder that the
/// singleton lookup finds like the real manager.
class AdManager : public SDKSingleton<AdManager>, public IAdUnitListener {
public:
    /// Seconds the sequential loading waits for one unit's answer.
    static constexpr float LoadWaitSeconds = 10.0f;
    static constexpr float NetworkCheckSeconds = 5.0f;
    static constexpr float NetworkConfirmSeconds = 2.0f;
    /// No retry is scheduled once a unit of the format reached this count.
    static constexpr int RetryStopCount = 4;

    static void Fields(engine::FieldTable<AdManager>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Init() override;

    /// True once the ads SDK has finished initialising.
    bool isAdServiceInitialized() const { return adServiceInitialized; }

    /// Shows the best loaded ad of the format; `position` names the moment ("loadscene").
    virtual void ShowAd(AdType adType, const std::string& position);
    /// Replaces the reward callback, then shows a rewarded ad.
    void ShowReward(std::function<void()> onRewarded, const std::string& position);
    /// Asks every medium-rectangle unit to hide.
    virtual void HideMREC();
    void HideBanner();
    /// The first loading of the in-game formats; only the first effective call loads.
    virtual void LoadAdManual();
    /// (Re)starts the one sequential loading routine of the format; before
    /// the SDK is initialised it logs and loads nothing.
    void LoadAdSequentially(AdType adType);

    bool IsAdReady(AdType adType) const;
    /// More than GameConfig.AdDuration seconds since the last recorded show.
    bool IsDurationInterstitialPass() const;
    bool IsDurationPanelBreak() const;
    bool IsDurationCollapsePass() const;
    /// Records a show now; the cooldown counts from here.
    void UpdateTimeShow();

    void OnAppStateChanged(sdk::AppState state);
    void OnNetworkRestored();

    void TriggerAdLoaded(AdType adType) override;
    void TriggerAdFailedToLoad(AdType adType, const sdk::AdError& error) override;
    void TriggerAdClosed(AdType adType) override;
    void RaiseAdShown(AdType adType) override { OnAdShown.Raise(adType); }
    void RaiseAdClicked(AdType adType) override { OnAdClicked.Raise(adType); }
    void RaiseUserEarnedReward() override {
        if (OnUserEarnedReward) OnUserEarnedReward();
    }

    /// The unit of that name, or null.
    AdUnit* FindUnit(const std::string& adName) const;
    /// Units in configuration order.
    const std::vector<std::pair<std::string, std::unique_ptr<AdUnit>>>& Units() const { return adUnits; }
    /// The configured placements, copied from the "AdConfigList" resource.
    const std::vector<AdUnitConfig>& ConfigList() const { return adConfigList; }
    /// For tests only: other placements, before the units are made at Start.
    void SetConfigForTests(std::vector<AdUnitConfig> configs) { adConfigList = std::move(configs); }
    GlobalAdRetryController& RetryController() { return globalAdRetryController; }
    bool IsCallLoadManual() const { return isCallLoadManual; }

    sdk::AdEvent<AdType> OnAdLoaded;
    sdk::AdEvent<AdType, const sdk::AdError&> OnAdFailedToLoad;
    sdk::AdEvent<AdType> OnAdShown;
    sdk::AdEvent<AdType> OnAdClosed;
    sdk::AdEvent<AdType> OnAdClicked;
    std::function<void()> OnUserEarnedReward;
    sdk::AdEvent<> OnFinishLoadInterOpen;
    /// Raised once, when the ads SDK has finished initialising: loads that
    /// go to the SDK themselves (native ads) wait for it.
    sdk::AdEvent<> OnAdServiceInitialized;

private:
    /// The ads SDK finished initialising (the mediation's onInitDone).
    void OnAdServiceInitDone();
    void InitializeAds();
    /// Units of the format in configuration order.
    std::vector<AdUnit*> UnitsOf(AdType adType) const;
    void StartRetry(AdType adType, float delay);

    engine::Routine SequentialLoadRoutine(AdType adType);
    engine::Routine DelayedRetryRoutine(AdType adType, float delay);
    engine::Routine NetworkMonitorRoutine();

    std::vector<AdUnitConfig> adConfigList;
    std::vector<std::pair<std::string, std::unique_ptr<AdUnit>>> adUnits;
    std::map<AdType, engine::RoutineHandle> loadingRoutines;
    GlobalAdRetryController globalAdRetryController;
    bool adServiceInitialized = false;
    /// Engine unscaled seconds: monotonic, so device clock or time-zone
    /// changes cannot stretch the cooldown. None until the first show.
    std::optional<double> lastAdShow;
    std::optional<double> lastAdShowCollapse;
    bool lastInternetReachable = true;
    bool isCallLoadManual = false;
    int appStateHandler = 0;
    /// Made by Init; its completions may still be pending when the manager goes.
    std::shared_ptr<GoogleAdmobMediation> mediation;
};

} // namespace services
