#include "game/ads/TimeBreakUI.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldCodec.h"
#include "services/ads/AdManager.h"
#include "services/config/GameConfig.h"

using services::AdManager;

void TimeBreakUI::Fields(engine::FieldTable<TimeBreakUI>& t) {
    t.Field("txtCountDown", &TimeBreakUI::txtCountDown);
    t.Field("btnCountDown", &TimeBreakUI::btnCountDown);
    t.State("TimeRemain", &TimeBreakUI::timeRemain);
    t.Field("panel", &TimeBreakUI::panel);
    t.Method("Show", &TimeBreakUI::Show);
    t.Method("ClosePanel", &TimeBreakUI::ClosePanel);
    t.Method("CountDownTime", &TimeBreakUI::CountDownTime);
}

void TimeBreakUI::Start() { InvokeRepeating("CountDownTime", TickSeconds, TickSeconds); }

void TimeBreakUI::OnDestroy() { CancelInvoke("CountDownTime"); }

void TimeBreakUI::RestartCountdown() {
    if (btnCountDown) btnCountDown->interactable = false;
    // The remote value is range-checked when it arrives; the panel still
    // never waits longer than its own limit.
    timeRemain = std::clamp(services::GameConfig::CountDownTime, 0, MaxCountDown);
    if (txtCountDown) txtCountDown->text = std::to_string(timeRemain);
}

void TimeBreakUI::Show() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsDurationPanelBreak()) return;
    RestartCountdown();
    if (panel) panel->SetActive(true);
    ads->ShowAd(services::AdType::Interstitial, "break");
}

void TimeBreakUI::CountDownTime() {
    if (timeRemain <= 0) {
        if (btnCountDown) btnCountDown->interactable = true;
        if (txtCountDown) txtCountDown->text = "Close";
        return;
    }
    if (txtCountDown) txtCountDown->text = std::to_string(timeRemain);
    --timeRemain;
}

void TimeBreakUI::ClosePanel() {
    if (panel) panel->SetActive(false);
    if (AdManager* ads = AdManager::Instance()) ads->UpdateTimeShow();
}
