/*
 * Chains two asynchronous consent steps, refresh and then form, passing one completion callback
 * along. The form step starts only after a refresh without error.
 */
#include "services/ads/AdsConsentController.h"

#include "engine/core/Ref.h"
#include "services/sdk/IAdsSdk.h"

namespace services {

void AdsConsentController::GatherConsent(Completion onComplete) {
    engine::Ref<AdsConsentController> self(this);
    sdk::AdsClients::Current().consent().RequestConsentInfoUpdate(
        [self, onComplete = std::move(onComplete)](std::optional<std::string> error) mutable {
            // If this check fails, the chain stops silently and the completion is not called.
            if (!self) return;
            if (error) {
                if (onComplete) onComplete(std::move(error));
                return;
            }
            sdk::AdsClients::Current().consent().LoadAndShowConsentFormIfRequired(
                [self, onComplete = std::move(onComplete)](std::optional<std::string> formError) {
                    if (self && onComplete) onComplete(std::move(formError));
                });
        });
}

} // namespace services
