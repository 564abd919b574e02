/*
 * Links tab buttons to content panels by position and keeps one pair switched on. Taps and the
 * opening call in Start all go through SwithToTab, so each switch also asks for an interstitial
 * and posts an event.
 */
#include "game/customize/TabSystem.h"

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/customize/ButtonTab.h"
#include "game/customize/CharacterCustomize.h"
#include "services/ads/AdManager.h"

void TabSystem::Fields(engine::FieldTable<TabSystem>& t) {
    t.Field("tabs", &TabSystem::tabs);
    t.Field("tabsContent", &TabSystem::tabsContent);
    t.State("current", &TabSystem::current);
}

void TabSystem::Start() {
    // The index is captured by value, since the handler runs long after the loop has ended.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            if (auto* button = tabs[i]->GetComponent<engine::ui::Button>())
                button->onClick.Subscribe(this, [this, i] { SwithToTab(static_cast<int>(i)); });
    SwithToTab(0);
}

void TabSystem::SwithToTab(int id) {
    // Clearing everything first means the previous tab need not be known, which also suits the
    // first call, when current is -1.
    for (auto& content : tabsContent)
        if (content) content->SetActive(false);
    for (auto& tab : tabs)
        if (tab)
            if (auto* look = tab->GetComponent<ButtonTab>()) look->Toggle(false);
    if (id >= 0 && id < static_cast<int>(tabsContent.size()) && tabsContent[id]) tabsContent[id]->SetActive(true);
    if (id >= 0 && id < static_cast<int>(tabs.size()) && tabs[id])
        if (auto* look = tabs[id]->GetComponent<ButtonTab>()) look->Toggle(true);
    current = id;
    if (services::AdManager* ads = services::AdManager::Instance())
        ads->ShowAd(services::AdType::Interstitial, "switchtab");
    CharacterCustomize::Post("character_tab_" + std::to_string(id));
}
