#pragma once
#include "services/ads/AdType.h"
#include "services/sdk/IAdsSdk.h"

namespace services {

/// What an ad unit reports to the ad manager, which implements it.
class IAdUnitListener {
public:
    virtual ~IAdUnitListener() = default;
    virtual void TriggerAdLoaded(AdType adType) = 0;
    virtual void TriggerAdFailedToLoad(AdType adType, const sdk::AdError& error) = 0;
    virtual void TriggerAdClosed(AdType adType) = 0;
    /// Raise the manager's OnAdShown, OnAdClicked and OnUserEarnedReward events.
    virtual void RaiseAdShown(AdType adType) = 0;
    virtual void RaiseAdClicked(AdType adType) = 0;
    virtual void RaiseUserEarnedReward() = 0;
};

} // namespace services
