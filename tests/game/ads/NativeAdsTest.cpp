/*
 * Drives the native ad presenter, and the panels around it, against the real ad manager running on
 * the local ads SDK. The usual path is StartAds, then Make for a presenter with its widgets, then
 * Show to begin a load and AfterLoad to let the answer arrive. Results are read from the widgets,
 * the log, the SDK's counts of live ads and loaders, and the records it writes to a file. Manager,
 * controller and SDK settings are shared by the whole process, so they are reset around the tests,
 * and a setting has to be in place before the start or load it shapes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/NativeAdPresenter.h"
#include "game/ads/PanelLoadAds.h"
#include "game/ads/TimeBreakUI.h"
#include "game/ui/UIController.h"
#include "services/ads/AdManager.h"
#include "services/sdk/LocalAdsSdk.h"
#include "services/sdk/LocalAdsSettings.h"
#include "tests/services/ServicesFixture.h"

using engine::FrameLoop;
using engine::LogLevel;
using services::AdManager;
using services::AdType;
using services::sdk::LocalAdsSdk;
using services::sdk::LocalAdsSettings;
using servicestest::json;

namespace {

/// A presenter's panel with every widget, made in code.
struct Panel {
    // The presenter's nativePanel. The widgets below are its children, but the presenter knows
    // them through the fields that Make assigns.
    engine::GameObject* root = nullptr;
    engine::ui::Text *headline = nullptr, *body = nullptr, *callToAction = nullptr;
    engine::ui::Image *icon = nullptr, *adChoicesLogo = nullptr, *mainImage = nullptr, *starRatingBar = nullptr,
                      *adBadge = nullptr;
};

/// The real ad manager on the local ads SDK, and presenters made in code.
class GameNativeAds : public servicestest::ServicesFixture {
protected:
    // The base fixture comes first, then the singletons and settings that an earlier test may have
    // left changed.
    void SetUp() override {
        ServicesFixture::SetUp();
        AdManager::ResetForTests();
        UIController::ResetForTests();
        LocalAdsSettings::ResetForTests();
    }
    // A test may leave a failing script or a failing start-up behind; both are static and would
    // reach the next test.
    void TearDown() override {
        LocalAdsSettings::ResetForTests();
        ServicesFixture::TearDown();
    }

    /// `configs`: the manager's placements (a fallback needs one).
    void StartAds(std::vector<services::AdUnitConfig> configs = {}, bool waitForInit = true) {
        // The placements are handed over before Init. With waitForInit false the caller gets a
        // manager whose SDK is still starting, which is the state the load gate tests need.
        ads = AdManager::Instance();
        ads->SetConfigForTests(std::move(configs));
        ads->Init();
        if (waitForInit) FrameLoop::RunSeconds(1.0f);
    }
    // The unit id follows from the name: "banner" becomes "local/banner".
    static services::AdUnitConfig Unit(AdType type, const std::string& name) {
        services::AdUnitConfig c;
        c.adName = name;
        c.adType = type;
        c.adUnitId = "local/" + name;
        return c;
    }

    NativeAdPresenter* Make(NativeAdType type, Panel& p, bool autoLoad = false, TimeBreakUI* owner = nullptr,
                            const std::string& unitId = "local/native-placement") {
        // The widgets, autoLoad and the unit id are assigned after AddComponent, so the whole
        // build stays inside one batch, which ends before the first frame runs.
        world.BeginBatch();
        engine::GameObject* object = engine::GameObject::Create("Presenter");
        p.root = engine::RectTransform::CreateObject("NativePanel");
        auto text = [&](const char* name) {
            return engine::RectTransform::CreateObject(name, p.root->transform())->AddComponent<engine::ui::Text>();
        };
        auto image = [&](const char* name) {
            return engine::RectTransform::CreateObject(name, p.root->transform())->AddComponent<engine::ui::Image>();
        };
        p.headline = text("Headline");
        p.body = text("Body");
        p.callToAction = text("CallToAction");
        p.icon = image("Icon");
        p.adChoicesLogo = image("AdChoices");
        p.mainImage = image("MainImage");
        p.starRatingBar = image("Rating");
        p.adBadge = image("Badge");
        auto* presenter = object->AddComponent<NativeAdPresenter>();
        presenter->headline = p.headline;
        presenter->body = p.body;
        presenter->callToAction = p.callToAction;
        presenter->icon = p.icon;
        presenter->adChoicesLogo = p.adChoicesLogo;
        presenter->mainImage = p.mainImage;
        presenter->starRatingBar = p.starRatingBar;
        presenter->adBadge = p.adBadge;
        presenter->nativePanel = p.root;
        presenter->adType = type;
        presenter->autoLoad = autoLoad;
        presenter->adUnitId = unitId;
        presenter->adName = "Test";
        // The field bears the same name as its type. Without an owner it is left as it is, and the
        // presenter works on its own, outside a break panel.
        if (owner) presenter->TimeBreakUI = owner;
        world.EndBatch();
        // After this frame the presenter has hidden its panel, and one with autoLoad has asked for
        // its ad.
        FrameLoop::Run(1);
        return presenter;
    }

    // Reads the file afresh on each call, so a test can take the size before and after a step and
    // compare the two.
    std::vector<json> Records(const std::string& kind, const std::string& format = "Native") const {
        std::vector<json> out;
        for (const json& r : servicestest::ReadLines(dir / services::sdk::AdsFile))
            if (r["kind"] == kind && r["format"] == format) out.push_back(r);
        return out;
    }
    // Needs a running SDK, so it is for use after StartAds.
    static LocalAdsSdk& Sdk() { return *LocalAdsSdk::Current(); }
    // Long enough for the local SDK to answer a native load, whether with an ad or with a failure.
    static void AfterLoad() { FrameLoop::RunSeconds(0.6f); }

    AdManager* ads = nullptr;
};

// Looks at the widget's own flag, so a hidden parent doesn't make the widget count as hidden.
static bool Shown(engine::Component* widget) { return widget->gameObject()->activeSelf(); }

// Binding -----------------------------------------------------------------------

struct AssetCase {
    const char* name;
    const char* assets; ///< the local SDK's `ads.native`
    // What must be visible for these assets. The pictures flag covers four widgets at once: icon,
    // main image, ad-choices logo and badge.
    bool body, callToAction, pictures, rating;
};

// Joins the ads fixture with a table row, so that each row runs as a test of its own with a fresh
// SetUp.
class GameNativeAdsBinding : public GameNativeAds, public ::testing::WithParamInterface<AssetCase> {};

TEST_P(GameNativeAdsBinding, EveryWidgetShowsOnlyWhatTheAdHas) {
    const AssetCase& c = GetParam();
    // Set before the ads start, so that the ad loaded below is made from these assets. A name the
    // SDK refuses stops the test here.
    ASSERT_TRUE(LocalAdsSettings::SetNativeAssets(c.assets));
    StartAds();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::MREC, p);
    EXPECT_FALSE(p.root->activeSelf()) << "hidden until an ad is bound";
    presenter->Show();
    AfterLoad();
    // The lines below read through the ad, so the test can't go on without one.
    ASSERT_TRUE(presenter->nativeAd());
    EXPECT_TRUE(p.root->activeSelf());
    EXPECT_TRUE(Shown(p.headline));
    EXPECT_EQ(p.headline->text, presenter->nativeAd()->GetHeadlineText());
    EXPECT_EQ(Shown(p.body), c.body);
    EXPECT_EQ(Shown(p.callToAction), c.callToAction);
    EXPECT_EQ(Shown(p.icon), c.pictures);
    EXPECT_EQ(Shown(p.mainImage), c.pictures);
    EXPECT_EQ(Shown(p.adChoicesLogo), c.pictures);
    EXPECT_EQ(Shown(p.adBadge), c.pictures) << "the badge goes with the ad-choices logo";
    EXPECT_EQ(Shown(p.starRatingBar), c.rating);
    if (c.rating) {
        EXPECT_FLOAT_EQ(p.starRatingBar->fillAmount, 0.9f); // 4.5 of 5
    }
    // Only rows with pictures may look at the textures: front() on an empty list is undefined.
    if (c.pictures) {
        EXPECT_EQ(p.icon->sprite, presenter->nativeAd()->GetIconTexture()->shape);
        EXPECT_EQ(p.mainImage->sprite, presenter->nativeAd()->GetImageTextures().front().shape);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[NativeAdPresenter] Native ad bound to UI successfully."));
}

// A call to action with empty text counts as absent, so its widget is hidden. The HeadlineOnly row
// still expects a call to action; what it lacks is the body, the pictures and the rating. The row
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, GameNativeAdsBinding,
                         ::testing::Values(AssetCase{"Full", "full", true, true, true, true},
                                           AssetCase{"NoRating", "norating", true, true, true, false},
                                           AssetCase{"EmptyCallToAction", "nocta", true, false, true, true},
                                           AssetCase{"HeadlineOnly", "text", false, true, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A null ad is a legal argument: the presenter warns, and the panel stays as hidden as it was
// after Make.
TEST_F(GameNativeAds, BindingNothingWarnsAndKeepsThePanelHidden) {
    StartAds();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::Banner, p);
    presenter->BindNativeAd(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[NativeAdPresenter] No native ad to bind."));
    EXPECT_FALSE(p.root->activeSelf());
}

// The load gate -------------------------------------------------------------------

struct GateCase {
    const char* name;
    // Makes the SDK's start-up end in failure, after which a waiting load must stay unsent.
    bool initFails;
    bool loads; ///< a native request reaches the SDK in the end
};

class GameNativeAdsGate : public GameNativeAds, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GameNativeAdsGate, NoNativeLoadBeforeTheSdkHasStarted) {
    const GateCase& c = GetParam();
    // Has to be set before StartAds, because Init begins the start-up that it decides.
    LocalAdsSettings::initFails = c.initFails;
    StartAds({}, false);
    Panel banner, inter;
    // The two ways to ask for a load are both tried: this presenter asks by itself through
    // autoLoad, the other through Show. Both must wait rather than send or forget the request.
    NativeAdPresenter* autoLoaded = Make(NativeAdType::Interstitial, inter, true);
    NativeAdPresenter* shown = Make(NativeAdType::Banner, banner);
    shown->Show();
    EXPECT_TRUE(Records("request").empty()) << "the SDK's start-up has not finished";
    EXPECT_TRUE(autoLoaded->LoadWaiting());
    EXPECT_TRUE(shown->LoadWaiting());
    FrameLoop::RunSeconds(3.0f);
    // One request for each presenter, so 2 in all: the wait neither loses a load nor sends it
    // twice. After a failed start the count stays 0.
    EXPECT_EQ(Records("request").size(), c.loads ? 2u : 0u);
    EXPECT_EQ(static_cast<bool>(shown->nativeAd()), c.loads);
    EXPECT_EQ(static_cast<bool>(autoLoaded->nativeAd()), c.loads);
}

INSTANTIATE_TEST_SUITE_P(Table, GameNativeAdsGate,
                         ::testing::Values(GateCase{"StartUpFinishes", false, true},
                                           GateCase{"StartUpFails", true, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Releasing, clicks, logs -----------------------------------------------------------

TEST_F(GameNativeAds, ReplacedAdsAndLoadersAreReleased) {
    StartAds();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::Banner, p);
    // Each Show replaces the ad of the round before. If the old one were kept, the live count
    // would climb from 1 to 3 instead of staying at 1.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        presenter->Show();
        AfterLoad();
        EXPECT_EQ(Sdk().LiveAdCount("Native"), 1);
        EXPECT_EQ(Sdk().LiveLoaderCount(), 1);
    }
    presenter->Show();
    presenter->Show(); // a second load before the first answered
    AfterLoad();
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 1);
    EXPECT_EQ(Sdk().LiveLoaderCount(), 1);
    // Five Shows so far but four loads: one for each of the three rounds and one for the last
    // Show. The Show before it was overtaken, so its loader was dropped unanswered.
    EXPECT_EQ(Records("load").size(), 4u) << "the load of the dropped loader never answers";

    presenter->Hide();
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 0);
    EXPECT_FALSE(p.root->activeSelf());
    // Destroyed while its load is still open. After the time in which the answer would have come,
    // neither an ad nor a loader may be left without an owner.
    presenter->Show();
    engine::Object::Destroy(presenter->gameObject());
    FrameLoop::Run(1);
    AfterLoad();
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 0);
    EXPECT_EQ(Sdk().LiveLoaderCount(), 0);
}

TEST_F(GameNativeAds, ATapOnARegisteredWidgetIsTheAdsClick) {
    StartAds();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::MREC, p);
    presenter->Show();
    AfterLoad();
    // An object that belongs to no ad, to show that a click needs a registered widget and not just
    // any object.
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    EXPECT_FALSE(Sdk().ClickNativeView(*stranger));
    EXPECT_FALSE(Sdk().ClickNativeView(*p.root)) << "the panel itself is not a registered asset";
    EXPECT_TRUE(Sdk().ClickNativeView(*p.callToAction->gameObject()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[NativeAdPresenter] Native Test ad clicked."));
    // Exactly one: the two refused taps above must leave no record. The assertion also guards the
    // [0] on the next line.
    ASSERT_EQ(Records("click").size(), 1u);
    EXPECT_EQ(Records("click")[0]["asset"], "callToAction");
    presenter->Hide();
    EXPECT_FALSE(Sdk().ClickNativeView(*p.callToAction->gameObject())) << "a destroyed ad takes no clicks";
}

TEST_F(GameNativeAds, TheUnitIdStaysOutOfTheLog) {
    StartAds();
    Panel p;
    // The log may show the last four characters only, so this id appears as ****3210, and the
    // digits before the slash must not turn up.
    NativeAdPresenter* presenter = Make(NativeAdType::Banner, p, false, nullptr, "ca-app-pub-1234567890/9876543210");
    presenter->Show();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[NativeAdPresenter] Loading native ad: Test (****3210)"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "1234567890"));
    // An empty id is reported when Show is called, with an error in the log.
    presenter->adUnitId.clear();
    presenter->Show();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[NativeAdPresenter] Ad unit ID is not set."));
}

// Failures and the native interstitial ------------------------------------------------

TEST_F(GameNativeAds, AFailedNativeBannerFallsBackToTheSdkBanner) {
    StartAds({Unit(AdType::Banner, "banner")});
    // Counted after the start, because the manager may already have asked for a banner of its own
    // by then.
    const std::size_t before = Records("request", "Banner").size();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::Banner, p);
    // Scripted only now, so that the failure meets the native load and not the manager's start.
    ASSERT_TRUE(LocalAdsSettings::SetScript("fail"));
    ads->HideBanner();
    presenter->Show();
    AfterLoad();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[NativeAdPresenter] Failed to load native ad: No fill"));
    EXPECT_FALSE(p.root->activeSelf());
    // Either outcome will do: a banner that is already loaded can be shown without a new request,
    // so the count alone would be too strict.
    EXPECT_TRUE(Records("request", "Banner").size() > before || ads->IsAdReady(AdType::Banner))
        << "the SDK-rendered banner is asked for";
}

// Whoever waits for the interstitial's close must not hang when there is no ad, so Show reports
// the close itself. The same Show also starts a load, which gives the later steps an ad to work
// with.
TEST_F(GameNativeAds, ANativeInterstitialWithoutAnAdReportsItsCloseAtOnce) {
    StartAds();
    Panel p;
    NativeAdPresenter* presenter = Make(NativeAdType::Interstitial, p);
    int closes = 0;
    presenter->OnCloseAd.Add([&] { ++closes; });
    presenter->Show();
    // Read before any frame has run: the close is reported from within Show.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[NativeAdPresenter] No native Interstitial ad to show."));
    AfterLoad(); // that Show loaded the next one: ready, still hidden
    ASSERT_TRUE(presenter->nativeAd());
    EXPECT_FALSE(p.root->activeSelf());
    // Any interstitial closing anywhere asks it to show.
    ads->TriggerAdClosed(AdType::Interstitial);
    EXPECT_TRUE(p.root->activeSelf());
    // Still 1, as showing the ad is not a close. The Hide below makes it 2.
    EXPECT_EQ(closes, 1);
    presenter->Hide();
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(p.root->activeSelf());
    AfterLoad();
    // Hide released the shown ad and began the next load, so one live ad is the new one; 2 would
    // mean that the old one was kept.
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 1) << "the shown one released, the next one ready";
}

// Inside the break panel ------------------------------------------------------------

TEST_F(GameNativeAds, ResultsForAClosedBreakPanelAreDroppedAndReleased) {
    // A banner placement is configured on purpose: the missing fallback further down is then due
    // to the closed panel and not to the lack of a banner.
    StartAds({Unit(AdType::Banner, "banner")});
    world.BeginBatch();
    engine::GameObject* breakObject = engine::GameObject::Create("Break");
    auto* breakUI = breakObject->AddComponent<TimeBreakUI>();
    breakUI->panel = engine::GameObject::Create("Panel", breakObject->transform());
    // An inactive panel is what the presenter takes for a closed break.
    breakUI->panel->SetActive(false);
    world.EndBatch();
    Panel p;
    // With autoLoad on, the load starts without a Show, so its answer comes to a break that was
    // never open.
    NativeAdPresenter* presenter = Make(NativeAdType::Banner, p, true, breakUI);
    AfterLoad();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[NativeAdPresenter] Cancel load TimeBreakUI disable.HandleNativeAdLoaded "));
    // The ad did arrive, but it is neither bound nor kept: the live count must be back at 0.
    EXPECT_FALSE(presenter->nativeAd());
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 0);

    ASSERT_TRUE(LocalAdsSettings::SetScript("fail"));
    // The same failure outside a break panel asks for the SDK's banner, so the count is taken here
    // to show that it stays put.
    const std::size_t banners = Records("request", "Banner").size();
    presenter->Show();
    AfterLoad();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[NativeAdPresenter] Cancel load TimeBreakUI disable.HandleAdFailedToLoad "));
    EXPECT_EQ(Records("request", "Banner").size(), banners) << "no fallback for a closed panel";
}

TEST_F(GameNativeAds, HideNativeHidesBothPresentersAndReleasesTheirAds) {
    StartAds();
    Panel banner, mrec;
    NativeAdPresenter* b = Make(NativeAdType::Banner, banner);
    NativeAdPresenter* m = Make(NativeAdType::MREC, mrec);
    // The controller gets both presenters inside the batch, before it sees its first frame.
    world.BeginBatch();
    auto* ui = engine::GameObject::Create("UIController")->AddComponent<UIController>();
    ui->bannerNative = b;
    ui->mrecNative = m;
    world.EndBatch();
    b->Show();
    m->Show();
    AfterLoad();
    // Both must be up first, or the hidden panels below would prove nothing about HideNative.
    ASSERT_TRUE(banner.root->activeSelf() && mrec.root->activeSelf());
    ui->HideNative();
    EXPECT_FALSE(banner.root->activeSelf());
    EXPECT_FALSE(mrec.root->activeSelf());
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 0);
}

// The load-ads panel -------------------------------------------------------------------

TEST_F(GameNativeAds, TheLoadAdsPanelShowsItsOverlayAdAndReleasesItOnClose) {
    StartAds();
    world.BeginBatch();
    engine::GameObject* root = engine::RectTransform::CreateObject("PanelLoadAds");
    auto* panel = root->AddComponent<PanelLoadAds>();
    panel->panel = engine::RectTransform::CreateObject("Panel", root->transform());
    // Closed at the start, so that the active panel after ShowPanel is that call's doing.
    panel->panel->SetActive(false);
    panel->btnCountDown = engine::RectTransform::CreateObject("Close", panel->panel->transform())
                              ->AddComponent<engine::ui::Button>();
    panel->txtCountDown = engine::RectTransform::CreateObject("Label", panel->btnCountDown->transform())
                              ->AddComponent<engine::ui::Text>();
    panel->overlayCard = engine::RectTransform::CreateObject("Overlay", panel->panel->transform());
    panel->overlayHeadline = engine::RectTransform::CreateObject("Headline", panel->overlayCard->transform())
                                 ->AddComponent<engine::ui::Text>();
    // The panel loads this ad itself, without a NativeAdPresenter.
    panel->adUnitId = "local/native-overlay";
    world.EndBatch();
    FrameLoop::Run(1);
    // A second panel, as a later scene would bring, removes itself.
    world.BeginBatch();
    engine::GameObject::Create("Second")->AddComponent<PanelLoadAds>();
    world.EndBatch();
    FrameLoop::Run(1);
    // The first panel stays the instance, and the later one is gone after a single frame.
    EXPECT_EQ(PanelLoadAds::Instance(), panel);
    EXPECT_EQ(engine::FindObjectsOfType<PanelLoadAds>().size(), 1u);

    panel->ShowPanel();
    EXPECT_TRUE(panel->panel->activeSelf());
    // The close button is locked while the countdown runs, and its label carries the seconds,
    // beginning at 10.
    EXPECT_FALSE(panel->btnCountDown->interactable);
    EXPECT_EQ(panel->txtCountDown->text, "10");
    AfterLoad();
    EXPECT_TRUE(panel->overlayCard->activeSelf());
    EXPECT_EQ(panel->overlayHeadline->text, "Bubble Bath Band");
    // With the 0.6 seconds from AfterLoad this makes 11.6, past the end of the 10 second
    // countdown, when the button unlocks and its label changes to Close.
    FrameLoop::RunSeconds(11.0f);
    EXPECT_TRUE(panel->btnCountDown->interactable);
    EXPECT_EQ(panel->txtCountDown->text, "Close");

    panel->ClosePanel();
    EXPECT_FALSE(panel->panel->activeSelf());
    EXPECT_FALSE(ads->IsDurationInterstitialPass()) << "the cooldown starts again";
    // The overlay's ad and its loader are both released within ClosePanel, before another frame
    // runs. The card is looked at one frame later.
    EXPECT_EQ(Sdk().LiveAdCount("Native"), 0);
    EXPECT_EQ(Sdk().LiveLoaderCount(), 0);
    FrameLoop::Run(1);
    EXPECT_FALSE(panel->overlayCard->activeSelf());
}

} // namespace
