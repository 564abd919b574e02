/*
 * Sequences the break around two entry points: Show opens the panel and starts the interstitial,
 * and OnCloseNativeInter, reached through the native interstitial's close event, brings up the
 * remaining native ads. Both restart the same countdown, which a tick started once in Start runs
 * down. ClosePanel hides the banner and MREC together with the panel.
 */
#include "game/ads/TimeBreakUI.h"

#include "engine/core/FieldCodec.h"
#include "game/ads/NativeAdPresenter.h"
#include "game/ads/PanelCountdown.h"
#include "services/ads/AdManager.h"
#include "services/ads/FamiliesMode.h"

using services::AdManager;

void TimeBreakUI::Fields(engine::FieldTable<TimeBreakUI>& t) {
    t.Field("nativeMREC", &TimeBreakUI::nativeMREC);
    t.Field("nativeBanner", &TimeBreakUI::nativeBanner);
    t.Field("txtCountDown", &TimeBreakUI::txtCountDown);
    t.Field("btnCountDown", &TimeBreakUI::btnCountDown);
    t.State("TimeRemain", &TimeBreakUI::timeRemain);
    t.Field("panel", &TimeBreakUI::panel);
    t.Field("nativeInter", &TimeBreakUI::nativeInter);
    t.Method("Show", &TimeBreakUI::Show);
    t.Method("ClosePanel", &TimeBreakUI::ClosePanel);
    t.Method("CountDownTime", &TimeBreakUI::CountDownTime);
}

void TimeBreakUI::Start() {
    if (nativeInter) {
        // Remembers the presenter actually subscribed to, so OnDestroy removes the handler from
        // that one even if nativeInter has been changed since. The handler captures this and must
        // not outlive the component.
        subscribedInter = nativeInter;
        closeInterHandler = nativeInter->OnCloseAd.Add([this] { OnCloseNativeInter(); });
    }
    InvokeRepeating("CountDownTime", TickSeconds, TickSeconds);
}

void TimeBreakUI::OnDestroy() {
    if (subscribedInter) subscribedInter->OnCloseAd.Remove(closeInterHandler);
    CancelInvoke("CountDownTime");
}

void TimeBreakUI::OnCloseNativeInter() {
    if (panel && panel->activeSelf()) {
        // Families mode keeps one placement on screen: the MREC alone.
        if (nativeBanner && !(nativeMREC && services::FamiliesMode::IsOn())) nativeBanner->Show();
        if (nativeMREC) nativeMREC->Show();
    }
    // Runs even when the panel is hidden; Show restarts the countdown again on opening.
    RestartCountdown();
}

void TimeBreakUI::RestartCountdown() { panel_countdown::Restart(timeRemain, btnCountDown.get(), txtCountDown.get()); }

void TimeBreakUI::Show() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsDurationPanelBreak()) return;
    RestartCountdown();
    // Active before the ad is asked for, because OnCloseNativeInter shows the native ads only on
    // an active panel.
    if (panel) panel->SetActive(true);
    ads->ShowAd(services::AdType::Interstitial, "break");
}

void TimeBreakUI::CountDownTime() { panel_countdown::Tick(timeRemain, btnCountDown.get(), txtCountDown.get()); }

void TimeBreakUI::ClosePanel() {
    if (nativeMREC) nativeMREC->Hide();
    if (nativeBanner) nativeBanner->Hide();
    if (panel) panel->SetActive(false);
    if (AdManager* ads = AdManager::Instance()) ads->UpdateTimeShow();
}
