#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/sdk/IAdsSdk.h"

namespace services::sdk {

inline constexpr const char* AdsFile = "ads.jsonl";

/// Bookkeeping shared by the local SDK and the ad objects it made, so an
/// object that outlives the SDK still has somewhere to report.
struct LocalAdsState {
    /// Ad objects made and not yet destroyed, by format name; the real
    /// network keeps an object alive until Destroy, whoever still holds it.
    std::map<std::string, int> live;
    std::weak_ptr<class LocalFullScreenBase> onScreen;
    std::vector<std::weak_ptr<class LocalBannerView>> banners;
    std::vector<std::weak_ptr<class LocalNativeAd>> natives;
    int loaders = 0; ///< native ad loaders alive
    bool initialized = false;
};

/// The local ads SDK: answers through the Dispatcher after the settings'
/// latency, fails every load while the device is offline, records every
/// request, load, fail, show, close, click, paid event and destroy in
/// ads.jsonl. Its native ads carry the assets `ads.native` chooses, and a
/// tap on a widget registered with one is that ad's click.
/// A shown full-screen ad closes by itself after `ads.showSeconds` or when
/// CloseShownAd is called (the window's close button). Its app-state
/// notifier reports the app's focus changes (engine::Application).
class LocalAdsSdk final : public IAdsSdk {
public:
    LocalAdsSdk();

    void Initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetRaiseAdEventsOnMainThread(bool) override {}

    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int x, int y) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<IInterstitialAd> done) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<IRewardedAd> done) override;
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<IAppOpenAd> done) override;
    std::shared_ptr<INativeAdLoader> CreateNativeAdLoader(const std::string& adUnitId) override;

    /// Ad objects not yet destroyed: all, or of one format ("Banner", "Interstitial" …).
    int LiveAdCount() const;
    int LiveAdCount(const std::string& format) const;

    std::optional<ShownAdInfo> ShownAd() const override;
    /// A rewarded ad closed early earns nothing.
    bool CloseShownAd() override;
    bool ClickShownAd() override;
    std::vector<BannerInfo> Banners() const override;
    bool ClickNativeView(const engine::GameObject& view) override;
    /// Native ad loaders not yet released by whoever made them.
    int LiveLoaderCount() const;

    void NotifyAppState(AppState appState) { AppStateChanged.Raise(appState); }

    /// The local SDK of the current world, or null when a test installed another.
    static LocalAdsSdk* Current();

private:
    std::shared_ptr<LocalAdsState> state;
    /// Ad objects may keep `state` alive longer; this dies with the SDK.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// The local consent service under the `consent.*` settings. Its form waits
/// for a choice (the game draws it as a card) unless the settings let it
/// answer by itself; either choice is a decision, so ads may then be
/// requested, still child-directed and non-personalised.
class LocalConsentService final : public IConsentService {
public:
    static constexpr const char* ChoiceNames[] = {"consent", "noConsent"};

    LocalConsentService();
    bool CanRequestAds() const override;
    ConsentStatus GetConsentStatus() const override { return status; }
    void RequestConsentInfoUpdate(std::function<void(std::optional<std::string> error)> done) override;
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string> error)> done) override;
    std::optional<ConsentFormInfo> ShownForm() const override;
    bool AnswerForm(std::size_t choice) override;

private:
    ConsentStatus status = ConsentStatus::Unknown;
    std::function<void(std::optional<std::string>)> waiting; ///< the shown form's completion
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace services::sdk
