/*
 * Reports a tap on a promotion tile, then hands the opening of the store link to the parental
 * gate. The link is not opened here: it travels inside the callback given to the gate, and without
 * a gate the tap ends in a warning.
 */
#include "game/ui/MoreAppsAd.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "game/flow/GameManager.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"

void MoreAppsAd::Fields(engine::FieldTable<MoreAppsAd>& t) {
    t.Field("icon", &MoreAppsAd::icon);
    t.Field("newBadge", &MoreAppsAd::newBadge);
    t.Field("adBadge", &MoreAppsAd::adBadge);
    t.Field("title", &MoreAppsAd::title);
    t.Field("subtitle", &MoreAppsAd::subtitle);
    t.State("AppLink", &MoreAppsAd::AppLink);
    t.State("Id", &MoreAppsAd::Id);
    t.Method("OnTap", &MoreAppsAd::OnTap);
}

void MoreAppsAd::OnTap() {
    GameManager* manager = GameManager::instance();
    // Posted before the gate is asked, so the count covers taps that never get past it.
    if (manager && manager->analyticsKit) manager->analyticsKit->Post("TapOnMoreAppsAd", {{"SelectedAd", Id}});
    UIController* ui = UIController::instance();
    if (!ui || !ui->parentalGate) {
        engine::Debug::LogWarning("[MoreAppsAd] No parental gate: the store link stays closed");
        return;
    }
    // The link is copied into the callback, which therefore does not touch this tile when it runs
    // later.
    ui->parentalGate->Show(GateReason, [link = AppLink] {
        if (link.empty()) engine::Debug::LogWarning("[MoreAppsAd] This app has no store link here");
        else engine::Application::OpenURL(link);
    });
}
