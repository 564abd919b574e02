#pragma once

namespace services {

/// The tunables of the services layer and of a few game components, with
/// their compiled-in defaults. Remote configuration overwrites some of them
/// once it is activated; readers read the field whenever they need it, so a
/// fetched value counts from the next read on.
class GameConfig {
public:
    GameConfig() = delete;

    static inline bool InReview = false;                ///< no ads at all while the store reviews the app
    static inline int AdDuration = 30;                  ///< seconds between interstitial / app-open shows; not remote
    static inline int MaxRetryLoadAd = 3;               ///< copied into each ad unit when it is made
    static inline int CountDownTime = 10;               ///< seconds before a break panel can be closed
    static inline bool UseBannerNative = false;         ///< read by nothing
    static inline int AdDurationNativeCollapse = 15;    ///< seconds
    static inline bool IsRetryLoadAds = false;          ///< read by nothing
    static inline bool ShowAdsCloseWindows = true;      ///< closing a popup asks for an interstitial
    static inline bool ShowAdsDock = true;              ///< hiding the dock asks for an interstitial
    static inline bool ShowAdsDrag = true;              ///< the end of a drag asks for the break panel
    static inline bool IsRequireInternet = true;        ///< the network popup checks connectivity

    /// For tests only: every field back to its compiled-in default.
    static void ResetForTests();
};

} // namespace services
