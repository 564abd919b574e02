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

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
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

/// One picture of a native ad. The network sends bitmaps; the local SDK
/// sends a shape (a UI sprite name) in a colour at a pixel size, which the
/// game's own image widgets draw.
struct NativeAdImage {
    std::string shape;
    engine::Color color;
    int width = 0;
    int height = 0;
    bool operator==(const NativeAdImage&) const = default;
};

/// Native ad assets for the game's own layout, and the game's widgets that
/// show them: a tap on a registered widget is the ad's click.
class INativeAd {
public:
    virtual ~INativeAd() = default;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual std::string GetCallToActionText() const = 0;
    virtual std::string GetAdvertiserText() const = 0;
    virtual std::optional<NativeAdImage> GetIconTexture() const = 0;
    virtual std::optional<NativeAdImage> GetAdChoicesLogoTexture() const = 0;
    /// Empty when the ad has no main images.
    virtual std::vector<NativeAdImage> GetImageTextures() const = 0;
    /// 0 when the ad has no rating; else 1..5.
    virtual double GetStarRating() const = 0;

    /// Each returns false when the object is none or the ad was destroyed.
    virtual bool RegisterIconImageGameObject(engine::GameObject* view) = 0;
    virtual bool RegisterHeadlineTextGameObject(engine::GameObject* view) = 0;
    virtual bool RegisterBodyTextGameObject(engine::GameObject* view) = 0;
    virtual bool RegisterCallToActionTextGameObject(engine::GameObject* view) = 0;
    virtual bool RegisterAdChoicesLogoGameObject(engine::GameObject* view) = 0;
    /// The number of objects registered.
    virtual int RegisterImageGameObjects(const std::vector<engine::GameObject*>& views) = 0;

    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

/// Loads native ads of one unit id, one per LoadAd. A click on an ad it
/// loaded is reported here, while the loader lives.
class INativeAdLoader {
public:
    virtual ~INativeAdLoader() = default;
    virtual void LoadAd(const AdRequest& request) = 0;

    AdEvent<const std::shared_ptr<INativeAd>&> OnNativeAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnNativeAdClicked;
};

/// A full-screen ad on screen, for an SDK whose ads the game draws.
struct ShownAdInfo {
    std::string format; ///< "Interstitial", "Rewarded", "AppOpen"
    std::string adUnitId;
};

/// A banner view, for an SDK whose ads the game draws.
struct BannerInfo {
    std::string adUnitId;
    AdSize size;
    std::optional<AdPosition> position; ///< none: placed at (x, y)
    int x = 0, y = 0;
    bool visible = false; ///< loaded and not hidden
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

    // What is on screen, for an SDK whose ads the game draws (the desktop's
    // local one). A phone's SDK draws its own views and reports nothing here.

    /// The full-screen ad on screen, if any.
    virtual std::optional<ShownAdInfo> ShownAd() const { return std::nullopt; }
    /// Closes the ad on screen as its close button would; false when none.
    virtual bool CloseShownAd() { return false; }
    /// The user taps the ad on screen; false when none.
    virtual bool ClickShownAd() { return false; }
    /// Every banner view not yet destroyed, oldest first.
    virtual std::vector<BannerInfo> Banners() const { return {}; }
    /// The user taps `view`: the click of the native ad that registered it
    /// (or a parent of it); false when no live ad did.
    virtual bool ClickNativeView(const engine::GameObject& view) {
        (void)view;
        return false;
    }

    /// The app coming to the foreground or going to the background.
    AdEvent<AppState> AppStateChanged;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

constexpr auto EnumTable(ConsentStatus) {
    return std::array{std::pair{ConsentStatus::Unknown, "Unknown"}, std::pair{ConsentStatus::NotRequired, "NotRequired"},
                      std::pair{ConsentStatus::Required, "Required"}, std::pair{ConsentStatus::Obtained, "Obtained"}};
}

/// A consent form waiting for the user's choice, as the game draws it.
struct ConsentFormInfo {
    std::string title;
    std::string text;
    std::vector<std::string> choices;
};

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
    /// The form waiting for an answer that the game draws itself; none when no
    /// form is up or the SDK draws its own.
    virtual std::optional<ConsentFormInfo> ShownForm() const { return std::nullopt; }
    /// Answers the shown form with one of its choices; false when there is none
    /// to answer or no such choice.
    virtual bool AnswerForm(std::size_t /*choice*/) { return false; }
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
