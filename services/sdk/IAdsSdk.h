#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/sdk/ResponseInfo.h"

namespace services::sdk {

/// A multicast event: handlers added get an id by which they are removed.
/// Raising copies the handlers first, so a handler may remove itself or
/// destroy the object that raises.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Remove(int id) { std::erase_if(handlers, [id](const auto& h) { return h.first == id; }); }
    void Clear() { handlers.clear(); }
    std::size_t size() const { return handlers.size(); }
    void Raise(Args... args) const {
        const auto copy = handlers;
        for (const auto& [id, handler] : copy) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

/// Load error codes, as the ads network numbers them.
enum class AdErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

struct AdError {
    int code = 0;
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
};

/// What every request says about its audience. Both flags default to off
/// as in the network's own request type; the caller must set them.
struct AdRequest {
    bool tagForChildDirectedTreatment = false;
    bool nonPersonalizedAds = false;
};

/// Where an anchored banner sits; values as the network numbers them.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

constexpr auto EnumTable(AdPosition) {
    return std::array{
        std::pair{AdPosition::Top, "Top"},           std::pair{AdPosition::Bottom, "Bottom"},
        std::pair{AdPosition::TopLeft, "TopLeft"},   std::pair{AdPosition::TopRight, "TopRight"},
        std::pair{AdPosition::BottomLeft, "BottomLeft"}, std::pair{AdPosition::BottomRight, "BottomRight"},
        std::pair{AdPosition::Center, "Center"},
    };
}

/// A banner size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    bool adaptive = false;
    bool operator==(const AdSize&) const = default;

    static AdSize MediumRectangle() { return {300, 250, false}; }
    /// The anchored adaptive size for the current orientation at full screen width.
    static AdSize AnchoredAdaptiveFullWidth();
};

/// A paid event's amount: micro-units of `currencyCode`.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

/// Banner and medium-rectangle views. A view exists from its creation and
/// can be loaded again; Destroy releases it for good.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<const AdError&> OnBannerAdLoadFailed;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<const AdValue&> OnAdPaid;
    AdEvent<> OnAdClicked;
};

/// Interstitial, rewarded and app-open ads: loaded once, shown once.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    /// False once the ad has been shown or destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<> OnAdClicked;
    AdEvent<const AdValue&> OnAdPaid;
};

class IInterstitialAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

class IRewardedAd : public IFullScreenAd {
public:
    /// `onReward` runs when the user has earned the reward.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class IAppOpenAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

/// Native ad assets for the game's own layout.
class INativeAd {
public:
    virtual ~INativeAd() = default;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual std::string GetCallToActionText() const = 0;
    virtual std::string GetAdvertiserText() const = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

/// Loads native ads of one unit id, one per LoadAd.
class INativeAdLoader {
public:
    virtual ~INativeAdLoader() = default;
    virtual void LoadAd(const AdRequest& request) = 0;

    AdEvent<const std::shared_ptr<INativeAd>&> OnNativeAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
};

enum class AdapterState { NotReady, Ready };

constexpr auto EnumTable(AdapterState) {
    return std::array{std::pair{AdapterState::NotReady, "NotReady"}, std::pair{AdapterState::Ready, "Ready"}};
}

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

/// The end of the SDK's initialisation: the state of each mediation adapter.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

enum class AppState { Foreground, Background };

constexpr auto EnumTable(AppState) {
    return std::array{std::pair{AppState::Foreground, "Foreground"}, std::pair{AppState::Background, "Background"}};
}

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

/// The ads SDK. Every completion and event arrives on the main thread, in
/// the frame loop, never from inside the call that started it.
class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;

    /// Answers with the adapter map, or none when initialisation failed.
    virtual void Initialize(std::function<void(std::optional<InitializationStatus>)> done) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;

    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
    /// At (x, y) density-independent pixels from the top-left corner.
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int x, int y) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<IInterstitialAd> done) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback<IRewardedAd> done) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                             AdLoadCallback<IAppOpenAd> done) = 0;
    /// A loader of the native format only.
    virtual std::shared_ptr<INativeAdLoader> CreateNativeAdLoader(const std::string& adUnitId) = 0;

    /// The app coming to the foreground or going to the background.
    AdEvent<AppState> AppStateChanged;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

constexpr auto EnumTable(ConsentStatus) {
    return std::array{std::pair{ConsentStatus::Unknown, "Unknown"}, std::pair{ConsentStatus::NotRequired, "NotRequired"},
                      std::pair{ConsentStatus::Required, "Required"}, std::pair{ConsentStatus::Obtained, "Obtained"}};
}

/// The consent service: what the user agreed to, and the form that asks.
class IConsentService {
public:
    virtual ~IConsentService() = default;
    /// Whether ads may be requested under the consent obtained so far.
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    /// Brings the consent information up to date; none or an error text.
    virtual void RequestConsentInfoUpdate(std::function<void(std::optional<std::string> error)> done) = 0;
    /// Shows the form when the user's region requires it; none or an error text.
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string> error)> done) = 0;
};

/// The ads SDK and consent service of the current world: the local ones,
/// made on first use, unless a test installed others first.
class AdsClients {
public:
    static AdsClients& Current();
    IAdsSdk& ads();
    IConsentService& consent();
    void Install(std::shared_ptr<IAdsSdk> sdk) { adsSdk = std::move(sdk); }
    void Install(std::shared_ptr<IConsentService> service) { consentService = std::move(service); }

private:
    std::shared_ptr<IAdsSdk> adsSdk;
    std::shared_ptr<IConsentService> consentService;
};

} // namespace services::sdk
