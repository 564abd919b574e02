/*
 * Simulates an ads network and a consent service in process, answering from LocalAdsSettings after
 * a delay and appending what happens to AdsFile. A load decides its result at once and posts the
 * answer to the Dispatcher, whose callback creates the ad or reports the error. The SDK, its ads
 * and its native loaders share one LocalAdsState with live counts and weak pointers to ads, so
 * callers must hold the shared pointers that keep ads alive. Posted callbacks hold weak pointers
 * and do nothing once their target is gone. Consent is separate and keeps one pending form
 * callback.
 */
#include "services/sdk/LocalAdsSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalAdsSettings.h"
#include "services/sdk/LocalRecords.h"

namespace services::sdk {

using nlohmann::json;

// Pixels are divided by dpi / 160 to give density-independent units, with DefaultDpi used when the
// screen reports none. A 1080 x 1920 screen at 320 dpi has scale 2 and becomes 540 x 960; 15
// percent of 960 is 144, which the clamp cuts to 90. In landscape the height is 540 and the banner
// is 81 high.
AdSize AdSize::AnchoredAdaptiveFullWidth() {
    const float dpi = engine::Screen::dpi > 0 ? engine::Screen::dpi : engine::Screen::DefaultDpi;
    const float scale = dpi / 160.0f;
    const int width = static_cast<int>(std::lround(static_cast<float>(engine::Screen::width) / scale));
    const int screenHeight = static_cast<int>(std::lround(static_cast<float>(engine::Screen::height) / scale));
    // The network's anchored banners take about a sixth of the short side, within 50..90 dp.
    const int height = std::clamp(static_cast<int>(std::lround(screenHeight * 0.15)), 50, 90);
    return {width, height, true};
}

AdsClients& AdsClients::Current() { return engine::World::Current().Service<AdsClients>(); }

// Creation waits for the first call, so an Install made earlier prevents the local SDK from being
// built at all. Do not keep the reference across a later Install, which replaces the pointer
// behind it.
IAdsSdk& AdsClients::ads() {
    if (!adsSdk) adsSdk = std::make_shared<LocalAdsSdk>();
    return *adsSdk;
}

IConsentService& AdsClients::consent() {
    if (!consentService) consentService = std::make_shared<LocalConsentService>();
    return *consentService;
}

namespace {

bool Offline() { return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable; }

// The three common keys are written after the extras, so they win if an extra uses the same name.
void Record(const char* kind, const std::string& format, const std::string& adUnitId, json extra = json::object()) {
    extra["kind"] = kind;
    extra["format"] = format;
    extra["adUnitId"] = adUnitId;
    AppendRecord(AdsFile, std::move(extra));
}

void RecordRequest(const std::string& format, const std::string& adUnitId, const AdRequest& request) {
    Record("request", format, adUnitId,
           {{"childDirected", request.tagForChildDirectedTreatment}, {"nonPersonalized", request.nonPersonalizedAds}});
}

/// The result of a request, decided when it is made; the network is looked
/// at when the answer arrives.
std::optional<AdError> Decide(const std::string& adUnitId) {
    // An empty id fails before NextOutcome is called, so it does not use up an outcome.
    if (adUnitId.empty()) return AdError{static_cast<int>(AdErrorCode::InvalidRequest), "Invalid ad unit id"};
    const LocalAdsSettings::Outcome outcome = LocalAdsSettings::NextOutcome();
    if (outcome.fill) return std::nullopt;
    return AdError{outcome.code, outcome.message};
}

// Being offline at delivery overrides whatever was decided, including an invalid id. A request
// made offline can still succeed if the network is back by the time its answer is due.
std::optional<AdError> Answer(std::optional<AdError> decided) {
    if (Offline()) return AdError{static_cast<int>(AdErrorCode::NetworkError), "Network error"};
    return decided;
}

ResponseInfo LocalResponse(const std::string& format) {
    return {AdapterResponseInfo{"local-ads-source", "LocalAds", "Local " + format}};
}

void RecordFail(const std::string& format, const std::string& adUnitId, const AdError& error) {
    Record("fail", format, adUnitId, {{"code", error.code}, {"message", error.message}});
}

// Writes the record as well as building the value, so call it once for each paid event that is
// raised.
AdValue Paid(const std::string& format, const std::string& adUnitId) {
    AdValue value{LocalAdsSettings::paidMicros, "USD"};
    Record("paid", format, adUnitId, {{"valueMicros", value.valueMicros}, {"currency", value.currencyCode}});
    return value;
}

} // namespace

// Ad objects --------------------------------------------------------------------

/// Counts itself live from creation to Destroy.
class LocalAdObject {
public:
    // The count goes up under the format name, so the format must not change before Release takes
    // it down again.
    LocalAdObject(std::shared_ptr<LocalAdsState> s, std::string fmt, std::string unitId)
        : state(std::move(s)), format(std::move(fmt)), adUnitId(std::move(unitId)) {
        ++state->live[format];
    }
    // Destruction does not lower the live count. An ad dropped without Destroy stays counted,
    // which makes the missing call visible in LiveAdCount.
    virtual ~LocalAdObject() = default;
    LocalAdObject(const LocalAdObject&) = delete;
    LocalAdObject& operator=(const LocalAdObject&) = delete;

protected:
    /// False when it was already destroyed.
    bool Release() {
        // Makes Destroy repeatable: the count drops and the record is written on the first call
        // only. Derived classes clear their handlers or views only when this returns true.
        if (destroyed) return false;
        destroyed = true;
        --state->live[format];
        Record("destroy", format, adUnitId);
        return true;
    }

    std::shared_ptr<LocalAdsState> state;
    std::string format;
    std::string adUnitId;
    bool destroyed = false;
};

class LocalBannerView final : public IBannerView, public LocalAdObject, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::shared_ptr<LocalAdsState> s, const std::string& unitId, AdSize adSize,
                    std::optional<AdPosition> at, int px, int py)
        : LocalAdObject(std::move(s), "Banner", unitId), size(adSize), position(at), x(px), y(py) {}

    void LoadAd(const AdRequest& request) override {
        if (destroyed) return;
        RecordRequest(format, adUnitId, request);
        // Decided now rather than in the callback, so outcomes are handed out in the order of the
        // requests even if the load delay changes between them.
        const std::optional<AdError> decided = Decide(adUnitId);
        Dispatcher::Current().Post(LocalAdsSettings::loadSeconds, [weak = weak_from_this(), decided] {
            auto self = weak.lock();
            // Destroy may have been called during the wait; the view can still be alive then, held
            // by its owner, but must report nothing more.
            if (!self || self->destroyed) return;
            if (auto error = Answer(decided)) {
                RecordFail(self->format, self->adUnitId, *error);
                self->OnBannerAdLoadFailed.Raise(*error);
                return;
            }
            // Stays set from here on: a later load that fails does not take the banner off the
            // screen.
            self->loaded = true;
            Record("load", self->format, self->adUnitId);
            // Handlers may hide or destroy the view, which is why both flags are read again before
            // the paid event.
            self->OnBannerAdLoaded.Raise();
            // A banner is on screen as soon as it has loaded: that is its impression.
            if (self->shown && !self->destroyed) self->OnAdPaid.Raise(Paid(self->format, self->adUnitId));
        });
    }
    void Show() override {
        if (destroyed) return;
        shown = true;
        Record("show", format, adUnitId);
    }
    // Affects only visibility and, if still hidden when a load completes, suppresses that load's
    // paid event. A later Show makes the banner visible without raising the event.
    void Hide() override { shown = false; }
    void Destroy() override {
        if (!Release()) return;
        // Handlers often capture their owner, so clearing them releases those captures and
        // silences the view even while someone still holds it.
        OnBannerAdLoaded.Clear();
        OnBannerAdLoadFailed.Clear();
        OnAdFullScreenContentOpened.Clear();
        OnAdFullScreenContentClosed.Clear();
        OnAdPaid.Clear();
        OnAdClicked.Clear();
    }
    ResponseInfo GetResponseInfo() const override { return LocalResponse(format); }

    BannerInfo Info() const { return {adUnitId, size, position, x, y, loaded && shown}; }
    bool Destroyed() const { return destroyed; }

private:
    AdSize size;
    std::optional<AdPosition> position;
    int x, y;
    bool loaded = false;
    bool shown = true; // views show themselves unless hidden
};

/// What the three full-screen formats share: shown once, on screen until
/// the show time runs out or the window closes it.
class LocalFullScreenBase : public LocalAdObject, public std::enable_shared_from_this<LocalFullScreenBase> {
public:
    using LocalAdObject::LocalAdObject;

    // Gives this base access to the event members, which live in the interface that
    // LocalFullScreenAd adds beside it.
    virtual IFullScreenAd& Events() = 0;

    bool CanShow() const { return !destroyed && !shown; }

    void ShowNow(std::function<void(const Reward&)> onReward) {
        // A second Show, or one after Destroy, is only logged; the reward callback passed with it
        // is dropped.
        if (!CanShow()) {
            engine::Debug::LogWarning("[LocalAds] " + format + " ad cannot be shown");
            return;
        }
        shown = true;
        reward = std::move(onReward);
        // One ad is on screen at a time. The earlier one closes as unwatched, so it pays no
        // reward, and its closed event runs before this ad takes the slot.
        if (auto previous = state->onScreen.lock()) previous->Close(false);
        // The slot is weak: if the owner lets go of the ad while it is shown, it leaves the screen
        // and neither callback below does anything.
        state->onScreen = weak_from_this();
        Record("show", format, adUnitId);
        // Posted with no delay so that the opened event arrives in a later Update pass and not
        // inside Show.
        Dispatcher::Current().Post(0, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self || self->destroyed || self->closed) return;
            self->Events().OnAdFullScreenContentOpened.Raise();
            // The opened handler may destroy the ad, and a destroyed ad must not record or raise a
            // payment.
            if (!self->destroyed) self->Events().OnAdPaid.Raise(Paid(self->format, self->adUnitId));
        });
        // This timer is not cancelled when the ad is closed early; Close then finds the closed
        // flag set and returns false, so no late reward is given.
        Dispatcher::Current().Post(LocalAdsSettings::showSeconds, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->Close(true);
        });
    }

    /// `watched`: the show time ran out, so a reward is earned.
    bool Close(bool watched) {
        if (!shown || closed) return false;
        // Set before any handler runs, so a handler that closes the ad again gets false instead of
        // a second round of events.
        closed = true;
        if (state->onScreen.lock().get() == this) state->onScreen.reset();
        // Reached when the ad was destroyed while on screen: the timer still marks it closed, but
        // gives no reward, record or event.
        if (destroyed) return true;
        // The reward comes before the closed event, so a game that resumes on closing already
        // knows whether it was earned.
        if (watched && reward) reward({"coins", 1});
        Record("close", format, adUnitId);
        Events().OnAdFullScreenContentClosed.Raise();
        return true;
    }

    void Click() {
        if (!destroyed) Events().OnAdClicked.Raise();
    }

    void DestroyNow() {
        if (!Release()) return;
        // Frees the screen slot only if this ad holds it; destroying an ad that waits to be shown
        // leaves the visible one alone.
        if (state->onScreen.lock().get() == this) state->onScreen.reset();
        IFullScreenAd& events = Events();
        events.OnAdFullScreenContentOpened.Clear();
        events.OnAdFullScreenContentClosed.Clear();
        events.OnAdClicked.Clear();
        events.OnAdPaid.Clear();
    }

    ShownAdInfo Info() const { return {format, adUnitId}; }

private:
    bool shown = false;
    bool closed = false;
    std::function<void(const Reward&)> reward;
};

// Joins an ad interface to the shared show and close logic. Instances must be made with
// make_shared, because ShowNow relies on weak_from_this.
template <class Interface>
class LocalFullScreenAd : public Interface, public LocalFullScreenBase {
public:
    using LocalFullScreenBase::LocalFullScreenBase;
    IFullScreenAd& Events() override { return *this; }
    bool CanShowAd() const override { return CanShow(); }
    void Destroy() override { DestroyNow(); }
    ResponseInfo GetResponseInfo() const override { return LocalResponse(format); }
};

class LocalInterstitialAd final : public LocalFullScreenAd<IInterstitialAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show() override { ShowNow(nullptr); }
};

class LocalRewardedAd final : public LocalFullScreenAd<IRewardedAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show(std::function<void(const Reward&)> onReward) override { ShowNow(std::move(onReward)); }
};

class LocalAppOpenAd final : public LocalFullScreenAd<IAppOpenAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show() override { ShowNow(nullptr); }
};

class LocalNativeAd final : public INativeAd, public LocalAdObject {
public:
    LocalNativeAd(std::shared_ptr<LocalAdsState> s, const std::string& unitId,
                  std::weak_ptr<class LocalNativeAdLoader> from, LocalAdsSettings::NativeAssets kind)
        : LocalAdObject(std::move(s), "Native", unitId), loader(std::move(from)), assets(kind) {}

    std::string GetHeadlineText() const override { return "Bubble Bath Band"; }
    std::string GetBodyText() const override {
        return assets == LocalAdsSettings::NativeAssets::TextOnly ? "" : "Splash, sing and play in the tub.";
    }
    std::string GetCallToActionText() const override {
        return assets == LocalAdsSettings::NativeAssets::NoCallToAction ? "" : "Install";
    }
    std::string GetAdvertiserText() const override { return "LocalAds"; }
    std::optional<NativeAdImage> GetIconTexture() const override {
        if (assets == LocalAdsSettings::NativeAssets::TextOnly) return std::nullopt;
        return NativeAdImage{"Star", {1.0f, 0.72f, 0.1f, 1.0f}, 128, 128};
    }
    std::optional<NativeAdImage> GetAdChoicesLogoTexture() const override {
        if (assets == LocalAdsSettings::NativeAssets::TextOnly) return std::nullopt;
        return NativeAdImage{"Triangle", {0.2f, 0.6f, 0.95f, 1.0f}, 40, 40};
    }
    std::vector<NativeAdImage> GetImageTextures() const override {
        if (assets == LocalAdsSettings::NativeAssets::TextOnly) return {};
        return {NativeAdImage{"Cloud", {0.45f, 0.8f, 1.0f, 1.0f}, 1200, 628}};
    }
    // Full and NoCallToAction have a rating; the other asset kinds return 0, which stands for no
    // rating.
    double GetStarRating() const override {
        return assets == LocalAdsSettings::NativeAssets::Full || assets == LocalAdsSettings::NativeAssets::NoCallToAction
                   ? 4.5
                   : 0.0;
    }

    bool RegisterIconImageGameObject(engine::GameObject* view) override { return Register(view, "icon"); }
    bool RegisterHeadlineTextGameObject(engine::GameObject* view) override { return Register(view, "headline"); }
    bool RegisterBodyTextGameObject(engine::GameObject* view) override { return Register(view, "body"); }
    bool RegisterCallToActionTextGameObject(engine::GameObject* view) override {
        return Register(view, "callToAction");
    }
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* view) override { return Register(view, "adChoices"); }
    int RegisterImageGameObjects(const std::vector<engine::GameObject*>& objects) override {
        int count = 0;
        // Null objects are skipped, not counted, so the result can be smaller than the list. After
        // Destroy it is 0.
        for (engine::GameObject* view : objects) count += Register(view, "image") ? 1 : 0;
        return count;
    }

    void Destroy() override {
        if (Release()) views.clear();
    }
    ResponseInfo GetResponseInfo() const override { return LocalResponse(format); }

    bool Destroyed() const { return destroyed; }
    /// True when `view` or one of its parents is registered: the click is this ad's.
    bool Click(const engine::GameObject& view);

private:
    bool Register(engine::GameObject* view, const char* asset) {
        if (!view || destroyed) return false;
        // Registering adds to the list and replaces nothing. If one object is registered for two
        // assets, a click is recorded under the first.
        views.emplace_back(engine::Ref<engine::GameObject>(view), asset);
        return true;
    }

    std::weak_ptr<LocalNativeAdLoader> loader;
    LocalAdsSettings::NativeAssets assets;
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> views;
};

class LocalNativeAdLoader final : public INativeAdLoader, public std::enable_shared_from_this<LocalNativeAdLoader> {
public:
    LocalNativeAdLoader(std::shared_ptr<LocalAdsState> s, std::string unitId)
        : state(std::move(s)), adUnitId(std::move(unitId)) {
        ++state->loaders;
    }
    // Loaders are counted by lifetime, unlike ads, since they have no Destroy. The shared state is
    // kept alive by this loader, so the count is still valid here.
    ~LocalNativeAdLoader() override { --state->loaders; }
    LocalNativeAdLoader(const LocalNativeAdLoader&) = delete;
    LocalNativeAdLoader& operator=(const LocalNativeAdLoader&) = delete;

    void LoadAd(const AdRequest& request) override {
        RecordRequest("Native", adUnitId, request);
        const std::optional<AdError> decided = Decide(adUnitId);
        // The asset kind is copied at request time, so changing the setting while a load is under
        // way affects only later requests.
        Dispatcher::Current().Post(LocalAdsSettings::loadSeconds, [weak = weak_from_this(), decided,
                                                                   assets = LocalAdsSettings::nativeAssets] {
            auto self = weak.lock();
            if (!self) return;
            if (auto error = Answer(decided)) {
                RecordFail("Native", self->adUnitId, *error);
                self->OnAdFailedToLoad.Raise(*error);
                return;
            }
            Record("load", "Native", self->adUnitId);
            // Creating the ad raises the live count, and the Destroy just below takes it down
            // again when nobody listens. That case therefore leaves a load record followed by a
            // destroy record.
            auto ad = std::make_shared<LocalNativeAd>(self->state, self->adUnitId, self->weak_from_this(), assets);
            // Nobody listens any more: nobody would release it either.
            if (self->OnNativeAdLoaded.size() == 0) return ad->Destroy();
            // Forget released ads first, so a long session's list stays short.
            std::erase_if(self->state->natives, [](const auto& entry) {
                auto live = entry.lock();
                return !live || live->Destroyed();
            });
            // Only a weak pointer is listed. A handler that does not keep the shared pointer loses
            // the ad as soon as the event has been raised.
            self->state->natives.push_back(ad);
            self->OnNativeAdLoaded.Raise(ad);
        });
    }

    const std::string& UnitId() const { return adUnitId; }

private:
    std::shared_ptr<LocalAdsState> state;
    std::string adUnitId;
};

// Defined after the loader class because raising its event needs the complete type.
bool LocalNativeAd::Click(const engine::GameObject& view) {
    if (destroyed) return false;
    // Walks from the tapped object up to the root, so the nearest registered ancestor decides the
    // asset. For a label inside a button registered as "callToAction", the label does not match,
    // its parent does, and the click is recorded as "callToAction".
    for (const engine::Transform* t = view.transform(); t; t = t->parent())
        for (const auto& [registered, asset] : views)
            if (registered.get() == t->gameObject()) {
                Record("click", format, adUnitId, {{"asset", asset}});
                // The handler may destroy this ad and so clear the list being iterated. That is
                // why the record, which uses an entry, comes first and the function returns
                // straight after. The ad itself counts as clicked even if its loader is gone.
                if (auto from = loader.lock()) from->OnNativeAdClicked.Raise();
                return true;
            }
    return false;
}

// The SDK ------------------------------------------------------------------------

LocalAdsSdk::LocalAdsSdk() : state(std::make_shared<LocalAdsState>()) {
    // The app-state notifier follows the app's focus, as the network's does on a phone.
    engine::Application::focusChanged().Subscribe(nullptr, [weak = std::weak_ptr(alive), this](bool focused) {
        // The token is tested before `this` is used, because the subscription can outlive the SDK
        // object.
        if (weak.lock()) NotifyAppState(focused ? AppState::Foreground : AppState::Background);
    });
}

// Null when another SDK was installed. With none installed, the call creates the local one.
LocalAdsSdk* LocalAdsSdk::Current() { return dynamic_cast<LocalAdsSdk*>(&AdsClients::Current().ads()); }

void LocalAdsSdk::Initialize(std::function<void(std::optional<InitializationStatus>)> done) {
    if (!state->initialized) AppendRecord(AdsFile, {{"kind", "initialize"}});
    Dispatcher::Current().Post(LocalAdsSettings::CallSeconds, [weak = std::weak_ptr(state), done = std::move(done)] {
        // Tests the shared state and not the SDK object. Ads and loaders also own that state, so
        // an answer can still arrive after the SDK itself was replaced.
        auto s = weak.lock();
        if (!s) return;
        // Once initialised, later calls answer with the same status.
        if (LocalAdsSettings::initFails && !s->initialized) return done(std::nullopt);
        s->initialized = true;
        InitializationStatus status;
        status.adapterStatusMap["LocalAds"] = {AdapterState::Ready, "local stand-in"};
        done(status);
    });
}

std::shared_ptr<IBannerView> LocalAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(state, adUnitId, size, position, 0, 0);
    // Listed weakly and in creation order, which Banners relies on for its oldest-first result.
    state->banners.push_back(view);
    return view;
}

std::shared_ptr<IBannerView> LocalAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size, int x, int y) {
    auto view = std::make_shared<LocalBannerView>(state, adUnitId, size, std::nullopt, x, y);
    state->banners.push_back(view);
    return view;
}

namespace {

// Common path of the three full-screen formats: Local is the class created, Interface the type the
// caller receives. The unit id and format are copied into the callback, since the arguments are
// gone when it runs.
template <class Local, class Interface>
void LoadFullScreen(const std::shared_ptr<LocalAdsState>& state, const char* format, const std::string& adUnitId,
                    const AdRequest& request, AdLoadCallback<Interface> done) {
    RecordRequest(format, adUnitId, request);
    const std::optional<AdError> decided = Decide(adUnitId);
    Dispatcher::Current().Post(LocalAdsSettings::loadSeconds, [weak = std::weak_ptr(state), format = std::string(format),
                                                                adUnitId, decided, done = std::move(done)] {
        auto s = weak.lock();
        // With an empty callback nobody could own the ad, so none is created and neither a load
        // nor a failure is recorded.
        if (!s || !done) return;
        if (auto error = Answer(decided)) {
            RecordFail(format, adUnitId, *error);
            return done(nullptr, *error);
        }
        Record("load", format, adUnitId);
        // The callback receives the only lasting reference; if it does not store the pointer, the
        // ad is gone when it returns.
        done(std::make_shared<Local>(s, format, adUnitId), std::nullopt);
    });
}

} // namespace

void LocalAdsSdk::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                   AdLoadCallback<IInterstitialAd> done) {
    LoadFullScreen<LocalInterstitialAd, IInterstitialAd>(state, "Interstitial", adUnitId, request, std::move(done));
}

void LocalAdsSdk::LoadRewarded(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<IRewardedAd> done) {
    LoadFullScreen<LocalRewardedAd, IRewardedAd>(state, "Rewarded", adUnitId, request, std::move(done));
}

void LocalAdsSdk::LoadAppOpen(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<IAppOpenAd> done) {
    LoadFullScreen<LocalAppOpenAd, IAppOpenAd>(state, "AppOpen", adUnitId, request, std::move(done));
}

std::shared_ptr<INativeAdLoader> LocalAdsSdk::CreateNativeAdLoader(const std::string& adUnitId) {
    return std::make_shared<LocalNativeAdLoader>(state, adUnitId);
}

bool LocalAdsSdk::ClickNativeView(const engine::GameObject& view) {
    // Iterates over a copy, so a click handler that changes the native list cannot disturb the
    // loop. The locked pointer keeps the ad alive while its handlers run.
    for (const auto& weak : std::vector(state->natives))
        if (auto ad = weak.lock(); ad && ad->Click(view)) return true;
    return false;
}

int LocalAdsSdk::LiveLoaderCount() const { return state->loaders; }

// Adds up all formats, banners and native ads included; loaders have their own count.
int LocalAdsSdk::LiveAdCount() const {
    int total = 0;
    for (const auto& [format, count] : state->live) total += count;
    return total;
}

int LocalAdsSdk::LiveAdCount(const std::string& format) const {
    // Uses find because operator[] would add an entry for a format that was never created.
    auto it = state->live.find(format);
    return it == state->live.end() ? 0 : it->second;
}

std::optional<ShownAdInfo> LocalAdsSdk::ShownAd() const {
    if (auto ad = state->onScreen.lock()) return ad->Info();
    return std::nullopt;
}

bool LocalAdsSdk::CloseShownAd() {
    auto ad = state->onScreen.lock();
    // Passing false means a rewarded ad closed this way pays nothing. The locked pointer keeps the
    // ad alive even if its closed handler drops the owner's reference.
    return ad && ad->Close(false);
}

bool LocalAdsSdk::ClickShownAd() {
    auto ad = state->onScreen.lock();
    if (!ad) return false;
    // A click leaves the ad on screen; it still has to be closed or run out its time.
    ad->Click();
    return true;
}

std::vector<BannerInfo> LocalAdsSdk::Banners() const {
    // Prunes dead and destroyed views although the method is const: only the pointer to the shared
    // state is const here, not the state. The remaining order is kept.
    std::erase_if(state->banners, [](const auto& weak) {
        auto view = weak.lock();
        return !view || view->Destroyed();
    });
    std::vector<BannerInfo> out;
    for (const auto& weak : state->banners)
        if (auto view = weak.lock()) out.push_back(view->Info());
    return out;
}

// Consent ------------------------------------------------------------------------

LocalConsentService::LocalConsentService()
    : status(LocalAdsSettings::consentEarlier ? ConsentStatus::Obtained : ConsentStatus::Unknown) {}

// Unknown and Required both refuse. A service that starts out as Obtained allows requests before
// any update has been made.
bool LocalConsentService::CanRequestAds() const {
    return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void LocalConsentService::RequestConsentInfoUpdate(std::function<void(std::optional<std::string>)> done) {
    Dispatcher::Current().Post(LocalAdsSettings::CallSeconds, [this, weak = std::weak_ptr(alive), done = std::move(done)] {
        if (!weak.lock() || !done) return;
        // Returns before the status is touched, so consent known from earlier survives a failed
        // update.
        if (Offline()) return done(std::string("Network error: consent information could not be updated"));
        // NotRequired replaces even Obtained. When consent is required, Obtained is kept and both
        // Unknown and NotRequired become Required.
        if (!LocalAdsSettings::consentRequired) status = ConsentStatus::NotRequired;
        else if (status != ConsentStatus::Obtained) status = ConsentStatus::Required;
        done(std::nullopt);
    });
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string>)> done) {
    Dispatcher::Current().Post(LocalAdsSettings::CallSeconds, [this, weak = std::weak_ptr(alive), done = std::move(done)] {
        if (!weak.lock() || !done) return;
        // The status is read when the callback runs, so an update requested just before counts:
        // both use the same delay, and the Dispatcher runs equal due times in posting order.
        // Without an update the status is still Unknown, and the call completes without a form or
        // an error.
        if (status != ConsentStatus::Required) return done(std::nullopt);
        if (LocalAdsSettings::consentFormFails) return done(std::string("Consent form could not be shown"));
        // The first caller's callback must not be overwritten, or it would never be answered; the
        // second caller gets the error instead.
        if (waiting) return done(std::string("Consent form is already shown"));
        // A non-empty callback is what marks the form as shown, both for ShownForm and for
        // AnswerForm.
        waiting = std::move(done);
        if (LocalAdsSettings::consentFormAnswersItself) AnswerForm(0);
    });
}

std::optional<ConsentFormInfo> LocalConsentService::ShownForm() const {
    if (!waiting) return std::nullopt;
    return ConsentFormInfo{"Ads in this game",
                           "This game shows ads made for children: never personalised. May they be measured on this "
                           "device?",
                           {"Consent", "Do not consent"}};
}

bool LocalConsentService::AnswerForm(std::size_t choice) {
    if (!waiting || choice >= std::size(ChoiceNames)) return false;
    // Every accepted choice leads to Obtained, which says that the user has answered, not what the
    // answer was. The choice itself goes only into the record.
    status = ConsentStatus::Obtained;
    AppendRecord(AdsFile, {{"kind", "consent"}, {"status", "Obtained"}, {"choice", ChoiceNames[choice]}});
    // Moved out and reset before the call, so the callback sees no form on screen and may lead to
    // a new one. The explicit null is needed because a moved-from std::function need not be empty.
    auto done = std::move(waiting);
    waiting = nullptr;
    done(std::nullopt);
    return true;
}

} // namespace services::sdk
