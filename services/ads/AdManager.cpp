#include "services/ads/AdManager.h"

#include "engine/core/FieldCodec.h"
#include "services/config/GameConfig.h"

namespace services {

void AdManager::Fields(engine::FieldTable<AdManager>& t) {
    t.State("isAdServiceInitialized", &AdManager::adServiceInitialized);
}

void AdManager::ShowAd(AdType, const std::string&) {
    // No ad can be loaded before the SDK is up, so there is nothing to show or report.
    if (GameConfig::InReview || !adServiceInitialized) return;
}

void AdManager::HideMREC() {
    // Units are made from the configured placements; none exist yet, so none is shown.
}

void AdManager::LoadAdManual() {
    if (GameConfig::InReview || !adServiceInitialized) return;
}

} // namespace services
