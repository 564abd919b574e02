/*
 * Runs the overlay-ad panel by polling: ShowPanel asks the overlay to load and show, and Update
 * looks each frame at whatever ad the overlay holds and draws a new one into the template. The
 * countdown is separate, a repeating tick that shares only timeRemain with ShowPanel. The overlay
 * exists from Start of the surviving instance until its OnDestroy, so the other methods check for
 * it first.
 */
#include "game/ads/PanelLoadAds.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "game/ads/NativeAdAssets.h"
#include "game/ads/PanelCountdown.h"
#include "services/ads/AdManager.h"

void PanelLoadAds::Fields(engine::FieldTable<PanelLoadAds>& t) {
    t.Field("panel", &PanelLoadAds::panel);
    t.Field("txtCountDown", &PanelLoadAds::txtCountDown);
    t.Field("btnCountDown", &PanelLoadAds::btnCountDown);
    // Backed by the flag that Update refreshes, not by the ad object itself.
    t.State("nativeOverlayAd", &PanelLoadAds::overlayShown);
    t.State("TimeRemain", &PanelLoadAds::timeRemain);
    t.Field("adUnitId", &PanelLoadAds::adUnitId);
    t.Field("overlayCard", &PanelLoadAds::overlayCard);
    t.Field("overlayHeadline", &PanelLoadAds::overlayHeadline);
    t.Field("overlayBody", &PanelLoadAds::overlayBody);
    t.Field("overlayCallToAction", &PanelLoadAds::overlayCallToAction);
    t.Field("overlayIcon", &PanelLoadAds::overlayIcon);
    t.Method("ShowPanel", &PanelLoadAds::ShowPanel);
    t.Method("ClosePanel", &PanelLoadAds::ClosePanel);
    t.Method("CountDownTime", &PanelLoadAds::CountDownTime);
}

void PanelLoadAds::Awake() {
    // The first one to wake survives; a later scene's copy removes itself.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void PanelLoadAds::Start() {
    // A copy that lost in Awake creates no overlay and starts no tick.
    if (instance.get() != this) return;
    overlay = std::make_unique<services::NativeOverlayAd>(adUnitId);
    InvokeRepeating("CountDownTime", panel_countdown::TickSeconds, panel_countdown::TickSeconds);
}

void PanelLoadAds::OnDestroy() {
    CancelInvoke("CountDownTime");
    overlay.reset();
}

void PanelLoadAds::Update() {
    const std::shared_ptr<services::sdk::INativeAd> current =
        overlay ? overlay->Ad() : std::shared_ptr<services::sdk::INativeAd>();
    overlayShown = current != nullptr;
    if (overlayCard && overlayCard->activeSelf() != overlayShown) overlayCard->SetActive(overlayShown);
    // Each ad is drawn and registered once. The weak reference keeps no released ad alive, and a
    // replacement compares unequal, so it fills the widgets again.
    if (!current || current == drawn.lock()) return;
    drawn = current;
    services::sdk::INativeAd& ad = *current;
    native_assets::ShowText(overlayHeadline.get(), ad.GetHeadlineText());
    native_assets::ShowText(overlayBody.get(), ad.GetBodyText());
    native_assets::ShowText(overlayCallToAction.get(), ad.GetCallToActionText());
    native_assets::ShowPicture(overlayIcon.get(), ad.GetIconTexture());
    if (overlayHeadline) ad.RegisterHeadlineTextGameObject(overlayHeadline->gameObject());
    if (overlayBody) ad.RegisterBodyTextGameObject(overlayBody->gameObject());
    if (overlayCallToAction) ad.RegisterCallToActionTextGameObject(overlayCallToAction->gameObject());
    if (overlayIcon) ad.RegisterIconImageGameObject(overlayIcon->gameObject());
}

// After a restart at 3, three ticks show 3, 2 and 1 and the fourth enables the button. The tick is
// not aligned with ShowPanel, so that takes between three and four seconds.
void PanelLoadAds::CountDownTime() { panel_countdown::Tick(timeRemain, btnCountDown.get(), txtCountDown.get()); }

void PanelLoadAds::ShowPanel() {
    if (panel) panel->SetActive(true);
    panel_countdown::Restart(timeRemain, btnCountDown.get(), txtCountDown.get());
    if (overlay) overlay->LoadAndShow();
}

void PanelLoadAds::ClosePanel() {
    if (panel) panel->SetActive(false);
    if (services::AdManager* ads = services::AdManager::Instance()) ads->UpdateTimeShow();
    // The overlay object itself stays, ready for the next ShowPanel.
    if (overlay) overlay->Destroy();
    drawn.reset();
}
