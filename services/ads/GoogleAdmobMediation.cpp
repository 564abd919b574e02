/*
 * Starts the ads SDK once consent allows it. Init may reach the initialization twice, first on
 * consent already held and again after the refresh, and a shared three-state flag lets only one
 * attempt through. Listeners are told through onInitDone when the SDK reports success.
 */
#include "services/ads/GoogleAdmobMediation.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "services/ads/AdsConsentController.h"

namespace services {

using engine::Debug;

namespace {
// Empty means not started or failed, false means in progress, true means done.
struct MediationRunState {
    std::optional<bool> isInitialized;
};
} // namespace

// The state belongs to the current World, not to this object, so mediation objects in the same
// World share it.
std::optional<bool>& GoogleAdmobMediation::_isInitialized() {
    return engine::World::Current().Service<MediationRunState>().isInitialized;
}

void GoogleAdmobMediation::Init() {
    sdk::IAdsSdk& ads = sdk::AdsClients::Current().ads();
    ads.SetiOSAppPauseOnBackground(true);
    ads.SetRaiseAdEventsOnMainThread(true);
    AdsConsentController::Instance();
    // Consent from an earlier run: no need to wait for the refresh.
    if (sdk::AdsClients::Current().consent().CanRequestAds()) InitializeGoogleMobileAds();
    InitializeGoogleMobileAdsConsent();
}

void GoogleAdmobMediation::InitializeGoogleMobileAdsConsent() {
    Debug::Log("Google Mobile Ads gathering consent.");
    AdsConsentController* controller = AdsConsentController::Instance();
    if (!controller) return; // shutting down
    // The callback keeps this object alive until it is released; shared_from_this needs the object
    // to be owned by a shared_ptr already.
    controller->GatherConsent([self = shared_from_this()](std::optional<std::string> error) {
        sdk::IConsentService& consent = sdk::AdsClients::Current().consent();
        if (error)
            Debug::LogError("Failed to gather consent with error: " + *error);
        else
            Debug::Log("Google Mobile Ads consent updated: " + std::string(engine::EnumName(consent.GetConsentStatus())));
        // Checked after an error too, since consent held from before may still permit requests.
        if (consent.CanRequestAds()) self->InitializeGoogleMobileAds();
    });
}

void GoogleAdmobMediation::InitializeGoogleMobileAds() {
    if (_isInitialized().has_value()) return;
    // Set before the SDK call, so a second request during initialization returns early.
    _isInitialized() = false;
    Debug::Log("Google Mobile Ads Initializing.");
    sdk::AdsClients::Current().ads().Initialize([self = shared_from_this()](std::optional<sdk::InitializationStatus> status) {
        if (!status) {
            Debug::LogError("Google Mobile Ads initialization failed.");
            // Back to empty, so a later call can try again.
            _isInitialized().reset();
            return;
        }
        for (const auto& [name, adapter] : status->adapterStatusMap)
            Debug::Log("Adapter " + name + " is " + std::string(engine::EnumName(adapter.state)));
        Debug::Log("Google Mobile Ads initialization complete.");
        // Set before the event, so listeners that read the flag see true.
        _isInitialized() = true;
        self->onInitDone.Raise();
    });
}

} // namespace services
