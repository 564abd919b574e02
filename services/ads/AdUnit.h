#pragma once
#include <memory>
#include <string>

#include "services/ads/AdUnitConfig.h"
#include "services/ads/IAdUnitListener.h"
#include "services/sdk/IAdsSdk.h"

namespace services {

/// One configured placement: owns the SDK objects of its format, loads and
/// shows them and reports every result to the manager. Made by Create, one
/// subclass per format; not copyable, as the SDK's handlers refer to it.
/// A unit releases every SDK object it holds when it is destroyed.
class AdUnit {
public:
    static constexpr int MaxPenalty = 3;

    /// The unit of the config's format, reporting to `adManager`.
    static std::unique_ptr<AdUnit> Create(const AdUnitConfig& config, IAdUnitListener* adManager);

    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    void LoadAd();
    /// Nothing when not loaded.
    void ShowAd();
    virtual bool IsLoaded() const = 0;
    /// Only a Banner unit acts: its view is destroyed.
    virtual void HideBanner() {}
    /// Only an MREC unit acts: its view is destroyed.
    virtual void HideMREC() {}

    AdType GetAdType() const { return config.adType; }
    const std::string& GetAdName() const { return config.adName; }
    int GetPriority() const { return config.priority; }
    int GetPenaltyScore() const { return penaltyScore; }
    void IncreasePenalty() { ++penaltyScore; }
    void ResetPenalty() { penaltyScore = 0; }
    bool IsPenalized() const { return penaltyScore > 2; }
    virtual std::shared_ptr<sdk::INativeAd> GetNativeAd() const { return nullptr; }

    const AdUnitConfig config;
    /// Copied from GameConfig.MaxRetryLoadAd; read by nothing.
    int MAX_RETRY = 3;

    /// Every request says the app is child-directed and asks for
    /// non-personalised ads; the native presenters ask the same.
    static sdk::AdRequest BuildRequest();

protected:
    AdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager);

    virtual void Load(const sdk::AdRequest& request) = 0;
    virtual void Show() = 0;

    static sdk::IAdsSdk& Sdk();
    std::string AdUnitId() const { return config.ResolvedAdUnitId(); }
    /// The ad's paid value to the analytics, in whole currency units.
    static void ReportRevenue(const sdk::AdValue& value, const sdk::ResponseInfo& responseInfo);
    /// The format's show event with this unit's name.
    void LogShowEvent() const;

    IAdUnitListener* adManager;
    int penaltyScore = 0;
    /// Load answers that arrive after the unit is gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// Banner and MREC: a view that exists from its load request until hidden.
class BannerAdUnit final : public AdUnit {
public:
    BannerAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : AdUnit(unitConfig, manager) {}
    ~BannerAdUnit() override;
    bool IsLoaded() const override { return bannerView != nullptr; }
    void HideBanner() override;
    void HideMREC() override;

    std::shared_ptr<sdk::IBannerView> bannerView;

private:
    void Load(const sdk::AdRequest& request) override;
    void Show() override;
    void DestroyView();
};

/// Interstitial, rewarded and app-open units: the ad loaded last, and the
/// one on screen, which may be an older one while a newer ad is loaded.
template <class Ad>
class FullScreenAdUnit : public AdUnit {
public:
    ~FullScreenAdUnit() override;
    bool IsLoaded() const override { return ad && ad->CanShowAd(); }

protected:
    FullScreenAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : AdUnit(unitConfig, manager) {}
    /// The SDK's load answer: store, register the handlers, report.
    void OnLoaded(std::shared_ptr<Ad> loaded, const std::optional<sdk::AdError>& error);
    /// App-open sends its show event when it opens, the others when they close.
    virtual bool ShowEventOnOpen() const { return false; }

    std::shared_ptr<Ad> ad;

private:
    void OnOpened(const std::shared_ptr<Ad>& which);
    void OnClosed(const std::shared_ptr<Ad>& which);
    /// Destroys `old` unless it is on screen; then it goes when it closes.
    void Retire(const std::shared_ptr<Ad>& old);

    std::shared_ptr<Ad> onScreen;
};

/// Interstitial and InterstitialOpen.
class InterstitialAdUnit final : public FullScreenAdUnit<sdk::IInterstitialAd> {
public:
    InterstitialAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : FullScreenAdUnit(unitConfig, manager) {}
    const std::shared_ptr<sdk::IInterstitialAd>& interstitialAd() const { return ad; }

private:
    void Load(const sdk::AdRequest& request) override;
    void Show() override { ad->Show(); }
};

class RewardedAdUnit final : public FullScreenAdUnit<sdk::IRewardedAd> {
public:
    RewardedAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : FullScreenAdUnit(unitConfig, manager) {}
    const std::shared_ptr<sdk::IRewardedAd>& rewardedAd() const { return ad; }

private:
    void Load(const sdk::AdRequest& request) override;
    void Show() override;
};

class AppOpenAdUnit final : public FullScreenAdUnit<sdk::IAppOpenAd> {
public:
    AppOpenAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : FullScreenAdUnit(unitConfig, manager) {}
    const std::shared_ptr<sdk::IAppOpenAd>& appOpenAd() const { return ad; }

private:
    void Load(const sdk::AdRequest& request) override;
    void Show() override { ad->Show(); }
    bool ShowEventOnOpen() const override { return true; }
};

/// Native: the assets of the last loaded ad; the presenters draw them.
class NativeAdUnit final : public AdUnit {
public:
    NativeAdUnit(const AdUnitConfig& unitConfig, IAdUnitListener* manager) : AdUnit(unitConfig, manager) {}
    ~NativeAdUnit() override;
    bool IsLoaded() const override { return nativeAd != nullptr; }
    std::shared_ptr<sdk::INativeAd> GetNativeAd() const override { return nativeAd; }

    std::shared_ptr<sdk::INativeAd> nativeAd;
    std::shared_ptr<sdk::INativeAdLoader> adLoader;

private:
    void Load(const sdk::AdRequest& request) override;
    void Show() override;
    void RemoveLoaderHandlers();

    int loadedHandler = 0;
    int failedHandler = 0;
};

} // namespace services
