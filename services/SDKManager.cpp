/*
 * Initialises analytics before ads in Awake, then subscribes loggers for ad load results in Start;
 * a manager with no instance is skipped.
 */
#include "services/SDKManager.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/log/Debug.h"
#include "services/ads/AdManager.h"
#include "services/analytics/FirebaseManager.h"

namespace services {

void SDKManager::Awake() {
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->Init();
    if (AdManager* ads = AdManager::Instance()) ads->Init();
}

void SDKManager::Start() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // Neither logger captures this object, so both can run after it is gone.
    ads->OnAdLoaded.Add([](AdType type) { engine::Debug::Log("OnAdLoaded:" + std::string(engine::EnumName(type))); });
    ads->OnAdFailedToLoad.Add([](AdType type, const sdk::AdError& error) {
        engine::Debug::LogError("OnAdFailedToLoad:" + std::string(engine::EnumName(type)) + ", error:" + error.GetMessage());
    });
}

} // namespace services
