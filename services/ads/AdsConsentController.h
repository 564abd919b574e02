#pragma once
#include <functional>
#include <optional>
#include <string>

#include "kit/SDKSingleton.h"

namespace services {

/// Keeps the user's advertising consent up to date: refreshes what the
/// consent service knows and shows its form where the user's region needs it.
class AdsConsentController : public SDKSingleton<AdsConsentController> {
public:
    using Completion = std::function<void(std::optional<std::string> error)>;

    /// Refreshes the consent information, then shows the form when required;
    /// `onComplete` gets the first error text, or none when both steps went well.
    void GatherConsent(Completion onComplete);
};

} // namespace services
