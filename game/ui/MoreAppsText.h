#pragma once
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "kit/LanguageKit.h"
#include "services/ads/FamiliesMode.h"
#include "services/crosspromo/MoreAppsUnit.h"

/// Promotion shown to children is marked as an ad while families mode is on.
inline void ShowAdMark(engine::GameObject* adBadge) {
    if (adBadge) adBadge->SetActive(services::FamiliesMode::IsOn());
}

/// A catalogue unit's title and subtitle in the current language; none for a
/// language the catalogue has no texts of (the widgets then keep theirs).
inline bool MoreAppsTexts(const services::MoreAppsUnit& unit, std::string& title, std::string& subtitle) {
    switch (BramwickKit::LanguageKit::CurrentLanguage()) {
    case BramwickKit::SupportedLanguage::English: title = unit.titleEN, subtitle = unit.subtitleEN; return true;
    case BramwickKit::SupportedLanguage::Spanish: title = unit.titleES, subtitle = unit.subtitleES; return true;
    case BramwickKit::SupportedLanguage::Portuguese: title = unit.titleBR, subtitle = unit.subtitleBR; return true;
    default: return false;
    }
}
