#include "services/config/GameConfig.h"

namespace services {
namespace {

/// The fields as they were before anything changed them, so the defaults
/// are written only once, in the class.
struct Snapshot {
    bool InReview = GameConfig::InReview;
    int AdDuration = GameConfig::AdDuration;
    int MaxRetryLoadAd = GameConfig::MaxRetryLoadAd;
    int CountDownTime = GameConfig::CountDownTime;
    bool UseBannerNative = GameConfig::UseBannerNative;
    int AdDurationNativeCollapse = GameConfig::AdDurationNativeCollapse;
    bool IsRetryLoadAds = GameConfig::IsRetryLoadAds;
    bool ShowAdsCloseWindows = GameConfig::ShowAdsCloseWindows;
    bool ShowAdsDock = GameConfig::ShowAdsDock;
    bool ShowAdsDrag = GameConfig::ShowAdsDrag;
    bool IsRequireInternet = GameConfig::IsRequireInternet;
};

// The fields are constant-initialised, so they hold their defaults before
// any dynamic initialiser (this one included) runs.
const Snapshot compiledIn;

} // namespace

void GameConfig::ResetForTests() {
    InReview = compiledIn.InReview;
    AdDuration = compiledIn.AdDuration;
    MaxRetryLoadAd = compiledIn.MaxRetryLoadAd;
    CountDownTime = compiledIn.CountDownTime;
    UseBannerNative = compiledIn.UseBannerNative;
    AdDurationNativeCollapse = compiledIn.AdDurationNativeCollapse;
    IsRetryLoadAds = compiledIn.IsRetryLoadAds;
    ShowAdsCloseWindows = compiledIn.ShowAdsCloseWindows;
    ShowAdsDock = compiledIn.ShowAdsDock;
    ShowAdsDrag = compiledIn.ShowAdsDrag;
    IsRequireInternet = compiledIn.IsRequireInternet;
}

} // namespace services
