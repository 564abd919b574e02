/*
 * Decides whether a failed ad may be retried and after how long. Counts are kept per name within
 * each format's manager, next to one total across those formats. The caller is expected to combine
 * the calls itself: asking ShouldRetry or GetRetryDelay does not count as an attempt, only
 * IncreaseRetry does.
 */
#include "services/ads/GlobalAdRetryController.h"

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/time/Random.h"

namespace services {

void AdRetryManager::IncreaseRetryCount(const std::string& name) { ++retryCounts[name]; }

void AdRetryManager::ResetRetryCount(const std::string& name) { retryCounts[name] = 0; }

bool AdRetryManager::ShouldRetry(const std::string& name) const {
    auto it = retryCounts.find(name);
    // With a maximum of 2, counts 0 and 1 pass and 2 is refused.
    return it == retryCounts.end() || it->second < maxRetryAttempts;
}

int AdRetryManager::GetRetryCount(const std::string& name) const {
    auto it = retryCounts.find(name);
    return it == retryCounts.end() ? 0 : it->second;
}

float AdRetryManager::GetRetryDelay(const std::string& name) const {
    // An interstitial with count 2 and base 2 s waits 4 × 2 = 8 s, plus up to 1 s of jitter; count
    // 0 gives the base alone.
    const float backoff = std::pow(2.0f, static_cast<float>(GetRetryCount(name))) * baseDelaySeconds;
    return backoff + engine::Random::Range(0.0f, jitterRangeSeconds);
}

GlobalAdRetryController::GlobalAdRetryController() {
    retryManagers.emplace(AdType::Banner, AdRetryManager(2, 1.0f, 0.5f));
    retryManagers.emplace(AdType::Interstitial, AdRetryManager(3, 2.0f, 1.0f));
    retryManagers.emplace(AdType::Rewarded, AdRetryManager(4, 2.0f, 1.0f));
    retryManagers.emplace(AdType::AppOpen, AdRetryManager(2, 2.0f, 0.5f));
}

const AdRetryManager* GlobalAdRetryController::Manager(AdType adType) const {
    auto it = retryManagers.find(adType);
    return it == retryManagers.end() ? nullptr : &it->second;
}

void GlobalAdRetryController::IncreaseRetry(AdType adType, const std::string& adName) {
    auto it = retryManagers.find(adType);
    // Formats without a manager leave the total untouched, so they do not use up the cap.
    if (it == retryManagers.end()) return;
    it->second.IncreaseRetryCount(adName);
    ++totalRetryCount;
}

void GlobalAdRetryController::ResetRetry(AdType adType, const std::string& adName) {
    auto it = retryManagers.find(adType);
    // Only this name's count is cleared; the total keeps what it has counted.
    if (it != retryManagers.end()) it->second.ResetRetryCount(adName);
}

float GlobalAdRetryController::GetRetryDelay(AdType adType, const std::string& adName) const {
    const AdRetryManager* manager = Manager(adType);
    return manager ? manager->GetRetryDelay(adName) : 1.0f;
}

int GlobalAdRetryController::GetRetryCount(AdType adType, const std::string& adName) const {
    const AdRetryManager* manager = Manager(adType);
    return manager ? manager->GetRetryCount(adName) : 0;
}

bool GlobalAdRetryController::ShouldRetry(AdType adType, const std::string& adName) const {
    // After ten counted increases this refuses every format, including those without a manager.
    if (totalRetryCount < globalRetryLimit) {
        const AdRetryManager* manager = Manager(adType);
        return manager ? manager->ShouldRetry(adName) : true;
    }
    engine::Debug::LogWarning("[GlobalRetry] Total retry limit exceeded. No more retry allowed.");
    return false;
}

} // namespace services
