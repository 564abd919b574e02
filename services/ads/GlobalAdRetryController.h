#pragma once
#include <map>
#include <string>

#include "services/ads/AdType.h"

namespace services {

/// Retry counts of one format's units and the back-off delay they give.
class AdRetryManager {
public:
    AdRetryManager(int maxAttempts, float baseDelay, float jitterRange)
        : maxRetryAttempts(maxAttempts), baseDelaySeconds(baseDelay), jitterRangeSeconds(jitterRange) {}

    void IncreaseRetryCount(const std::string& name);
    void ResetRetryCount(const std::string& name);
    /// True for a name without a count.
    bool ShouldRetry(const std::string& name) const;
    int GetRetryCount(const std::string& name) const;
    /// 2^count × base + a jitter drawn in [0, jitter range].
    float GetRetryDelay(const std::string& name) const;

    int maxRetryAttempts;
    float baseDelaySeconds;
    float jitterRangeSeconds;
    std::map<std::string, int> retryCounts;
};

/// One AdRetryManager per retried format (Banner, Interstitial, Rewarded,
/// AppOpen) and a run-wide cap on retries. Formats without a manager have
/// no count and a fixed 1 s delay.
class GlobalAdRetryController {
public:
    GlobalAdRetryController();

    void IncreaseRetry(AdType adType, const std::string& adName);
    void ResetRetry(AdType adType, const std::string& adName);
    float GetRetryDelay(AdType adType, const std::string& adName) const;
    int GetRetryCount(AdType adType, const std::string& adName) const;
    /// False, with a warning, once the run-wide cap is reached.
    bool ShouldRetry(AdType adType, const std::string& adName) const;

    int TotalRetryCount() const { return totalRetryCount; }
    const AdRetryManager* Manager(AdType adType) const;

    std::map<AdType, AdRetryManager> retryManagers;
    int globalRetryLimit = 10;

private:
    int totalRetryCount = 0;
};

} // namespace services
