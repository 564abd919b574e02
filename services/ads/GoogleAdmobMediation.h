#pragma once
#include <memory>
#include <optional>

#include "services/sdk/IAdsSdk.h"

namespace services {

/// Gathers the user's advertising consent and initialises the ads SDK once
/// per run, however many mediation objects are made or how often Init runs.
/// Owned through a shared pointer: the SDK's and the consent form's
/// completions keep it alive until they have answered.
class GoogleAdmobMediation : public std::enable_shared_from_this<GoogleAdmobMediation> {
public:
    /// Raised once, when the SDK has finished initialising successfully.
    sdk::AdEvent<> onInitDone;

    /// Consent gathering and, where consent allows it, SDK initialisation.
    void Init();
    /// True once the SDK is initialised; false before and while it runs.
    static bool IsInitialized() { return _isInitialized().value_or(false); }

private:
    void InitializeGoogleMobileAds();
    void InitializeGoogleMobileAdsConsent();

    /// Shared by every mediation object of the run (the current world, so
    /// each test's world starts afresh). None: not started, or the last
    /// attempt failed; false: in progress; true: done.
    static std::optional<bool>& _isInitialized();
};

} // namespace services
