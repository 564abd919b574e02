#pragma once
#include "kit/SDKSingleton.h"

namespace services {

/// The first thing the loading screen touches: making it starts the whole
/// services layer (analytics, then ads with consent and SDK start-up). It
/// has no state; its load-result log lines stay subscribed for the run.
class SDKManager : public SDKSingleton<SDKManager> {
public:
    void Awake() override;
    void Start() override;
};

} // namespace services
