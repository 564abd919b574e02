/*
 * Presents a full-screen ad taken from the game manager's ad bundle loader and leads from it to
 * the store. Show fills the picture, icon, texts and link on first success, and later openings
 * reuse them. Both buttons obey isTapAllowed and post an analytics event naming the ad. The
 * download button goes through the parental gate, and only the gate's callback marks the ad in the
 * preferences and opens the link.
 */
#include "game/ui/FullScreenPopup.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/ui/MoreAppsText.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"
#include "services/crosspromo/StoreLink.h"

namespace {

// Null when there is no game manager or it has no loader; Show checks for this before it calls
// Fill, which relies on it.
services::AdBundleLoader* Loader() {
    GameManager* manager = GameManager::instance();
    return manager ? manager->adBundleLoader.get() : nullptr;
}

} // namespace

void FullScreenPopup::Fields(engine::FieldTable<FullScreenPopup>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("fullScreenPopupCanvasGroup", &FullScreenPopup::fullScreenPopupCanvasGroup);
    t.Field("image", &FullScreenPopup::image);
    t.Field("icon", &FullScreenPopup::icon);
    t.Field("titleLabel", &FullScreenPopup::titleLabel);
    t.Field("subtitleLabel", &FullScreenPopup::subtitleLabel);
    t.Field("adBadge", &FullScreenPopup::adBadge);
    t.State("adLink", &FullScreenPopup::adLink);
    t.State("isAdLoaded", &FullScreenPopup::isAdLoaded);
    t.Method("Show", &FullScreenPopup::Show);
    t.Method("OnTapCloseButton", &FullScreenPopup::OnTapCloseButton);
    t.Method("OnTapDownloadButton", &FullScreenPopup::OnTapDownloadButton);
}

void FullScreenPopup::Show() {
    services::AdBundleLoader* loader = Loader();
    if (!loader || !loader->isAdBundleLoaded()) return;
    if (!isAdLoaded) Fill();
    if (!fullScreenAd.adSprite) return;
    ShowAdMark(adBadge.get());
    PopupUIManagerWindowBase::Show(true, 0.0f);
}

void FullScreenPopup::Fill() {
    services::AdBundleLoader* loader = Loader();
    fullScreenAd = loader->GetFullScreenAd();
    // Leaves before isAdLoaded is set, so the next Show asks the loader again.
    if (fullScreenAd.adName.empty()) return;
    if (image) image->picture = fullScreenAd.adSprite.get();
    const services::MoreAppsUnit unit = loader->GetMoreAppsUnit(fullScreenAd.appId);
    if (icon) icon->picture = unit.icon.get();
    std::string title, subtitle;
    // When no texts are found for this app, the labels keep what they had.
    if (MoreAppsTexts(unit, title, subtitle)) {
        if (titleLabel) titleLabel->text = title;
        if (subtitleLabel) subtitleLabel->text = subtitle;
    }
    adLink = services::StoreLink(unit, Campaign, loader->appNameID(), engine::Application::platform(),
                                 loader->settings().storeProviderToken);
    isAdLoaded = true;
}

void FullScreenPopup::Post(const char* eventName) {
    GameManager* manager = GameManager::instance();
    if (manager && manager->analyticsKit)
        manager->analyticsKit->Post(eventName,
                                    {{"AdVersion", fullScreenAd.appId + " - Version: " + fullScreenAd.adName}});
}

void FullScreenPopup::OnTapCloseButton() {
    if (!isTapAllowed) return;
    // Lowered before the event is posted, so a second tap on either button is ignored while the
    // popup closes.
    isTapAllowed = false;
    Post("Popup_CloseButton");
    Close(true, 0.0f, false);
}

void FullScreenPopup::OnTapDownloadButton() {
    // The flag is only checked here and lowered in the gate's callback, so the popup's buttons
    // still work if the gate is left without passing.
    if (!isTapAllowed) return;
    Post("Popup_DownloadButton");
    UIController* ui = UIController::instance();
    if (!ui || !ui->parentalGate) {
        engine::Debug::LogWarning("[FullScreenPopup] No parental gate: the store link stays closed");
        return;
    }
    engine::Ref<FullScreenPopup> self(this);
    ui->parentalGate->Show(GateReason, [self] {
        // The gate may answer after this popup is gone; then nothing is stored or opened.
        if (!self) return;
        engine::PlayerPrefs::SetInt(services::AdBundleLoader::FullScreenAdKey(self->fullScreenAd.appId), -1);
        // Saved before the link opens, since opening a URL can put the game in the background.
        engine::PlayerPrefs::Save();
        self->isTapAllowed = false;
        if (self->adLink.empty()) engine::Debug::LogWarning("[FullScreenPopup] This app has no store link here");
        else engine::Application::OpenURL(self->adLink);
    });
}
