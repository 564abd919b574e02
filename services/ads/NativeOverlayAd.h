#pragma once
#include <memory>
#include <string>

#include "services/sdk/IAdsSdk.h"

namespace services {

/// A native ad in a template of the ads layer, laid over the screen: one
/// unit id, load-and-show and destroy. The game draws the template from
/// Ad(). Nothing reaches the SDK before its initialisation has finished;
/// a new load releases the ad and the loader before it.
class NativeOverlayAd {
public:
    explicit NativeOverlayAd(std::string adUnitId);
    ~NativeOverlayAd();
    NativeOverlayAd(const NativeOverlayAd&) = delete;
    NativeOverlayAd& operator=(const NativeOverlayAd&) = delete;

    /// Loads an ad and shows it when it arrives.
    void LoadAndShow();
    /// Releases the ad and its loader; the overlay shows nothing.
    void Destroy();

    /// The ad on show, or null.
    const std::shared_ptr<sdk::INativeAd>& Ad() const { return ad; }

private:
    std::string adUnitId;
    std::shared_ptr<sdk::INativeAdLoader> loader;
    std::shared_ptr<sdk::INativeAd> ad;
    /// Outlives nothing: the loader's handlers check it.
    std::shared_ptr<NativeOverlayAd*> self = std::make_shared<NativeOverlayAd*>(this);
};

} // namespace services
