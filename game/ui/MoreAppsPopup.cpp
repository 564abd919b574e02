/*
 * Opens a window of app tiles and fills it from the loaded catalogue. Show refuses to open before
 * the catalogue is there, calls Fill until it has succeeded once, and refreshes the ad marks on
 * every open. Fill pairs catalogue entry i with child i of the group, so an entry that is skipped
 * leaves its own tile hidden and does not move later entries to other tiles. The number of tiles
 * shown then sets the size of the group.
 */
#include "game/ui/MoreAppsPopup.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/flow/GameManager.h"
#include "game/ui/MoreAppsAd.h"
#include "game/ui/MoreAppsText.h"
#include "services/crosspromo/StoreLink.h"

void MoreAppsPopup::Fields(engine::FieldTable<MoreAppsPopup>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("moreAppsRectTransform", &MoreAppsPopup::moreAppsRectTransform);
    t.Field("moreAppsPopupCanvasGroup", &MoreAppsPopup::moreAppsPopupCanvasGroup);
    // Fill writes to these children by index, so their order in the scene decides which entry each
    // tile gets.
    t.Field("adsGroup", &MoreAppsPopup::adsGroup);
    t.State("isAdLoaded", &MoreAppsPopup::isAdLoaded);
    t.Method("Show", &MoreAppsPopup::Show);
    t.Method("OnTapCloseButton", &MoreAppsPopup::OnTapCloseButton);
}

void MoreAppsPopup::Show() {
    GameManager* manager = GameManager::instance();
    services::AdBundleLoader* loader = manager ? manager->adBundleLoader.get() : nullptr;
    if (!loader || !loader->isAdBundleLoaded()) return;
    PopupUIManagerWindowBase::Show(true, 0.0f);
    if (!isAdLoaded) Fill();
    // A grown-up may have switched families mode since the last open.
    if (adsGroup)
        for (engine::Transform* child : adsGroup->children())
            if (MoreAppsAd* ad = child->gameObject()->GetComponent<MoreAppsAd>()) ShowAdMark(ad->adBadge.get());
}

void MoreAppsPopup::Fill() {
    // Relies on Show having checked both the manager and its loader.
    services::AdBundleLoader* loader = GameManager::instance()->adBundleLoader.get();
    // Leaves before isAdLoaded is set, so the next open tries again.
    if (!adsGroup) return;
    const auto& children = adsGroup->children();
    // All tiles start hidden; the loop turns on just those that pass its checks, which also covers
    // children beyond the end of the catalogue.
    for (engine::Transform* child : children) child->gameObject()->SetActive(false);
    const engine::RuntimePlatform platform = engine::Application::platform();
    const std::string own = loader->appNameID();
    const auto& units = loader->loadedMoreAppsAssetBundle()->moreAppsUnits;
    int shown = 0;
    // The shorter of the two lists sets the limit: with 12 entries and 9 tiles, the last 3 entries
    // are not shown.
    for (std::size_t i = 0; i < units.size() && i < children.size(); ++i) {
        const services::MoreAppsUnit& unit = units[i];
        if (unit.id == own) continue;
        if (platform == engine::RuntimePlatform::Android && unit.androidAppId.empty()) continue;
        if (platform == engine::RuntimePlatform::IPhonePlayer && unit.iosAppId.empty()) continue;
        const std::string link =
            services::StoreLink(unit, Campaign, own, platform, loader->settings().storeProviderToken);
        // A tile whose link cannot be built would lead nowhere.
        if (link.empty() && platform != engine::RuntimePlatform::Desktop) continue;
        engine::GameObject* tile = children[i]->gameObject();
        MoreAppsAd* ad = tile->GetComponent<MoreAppsAd>();
        if (!ad) continue;
        // Switched on only after the last check that can skip the entry, so the count below
        // matches the visible tiles.
        tile->SetActive(true);
        ++shown;
        ad->Id = unit.id;
        if (ad->icon) ad->icon->picture = unit.icon.get();
        std::string title, subtitle;
        if (MoreAppsTexts(unit, title, subtitle)) {
            if (ad->title) ad->title->text = title;
            if (ad->subtitle) ad->subtitle->text = subtitle;
        }
        ad->AppLink = link;
        // Tied to the catalogue position, not to the count of tiles shown.
        if (ad->newBadge) ad->newBadge->SetActive(i == 0);
    }
    if (engine::Screen::height > engine::Screen::width) {
        // One tile height per row: 3 tiles give 3 * 410 + 50 = 1280.
        adsGroup->sizeDelta = {1120.0f, shown * 410.0f + 50.0f};
    } else {
        // The height grows by 820 for each started group of three tiles: 3 tiles give 860, 4 give
        // 1680, 7 give 2500, and 10 or more stay at 3320.
        const float height = shown < 4 ? 860.0f : shown <= 6 ? 1680.0f : shown <= 9 ? 2500.0f : 3320.0f;
        adsGroup->sizeDelta = {1900.0f, height};
    }
    isAdLoaded = true;
}

void MoreAppsPopup::OnTapCloseButton() { Close(true, 0.0f, false); }
