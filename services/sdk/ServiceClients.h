/*
 * Keeps one shared pointer for each kind of service client and gives callers plain references to
 * the interfaces. A null pointer means that no client has been made yet: the accessor fills it on
 * first use, while Install sets it directly. Tests should therefore install their clients before
 * the code under test asks for them.
 */
#pragma once
#include <memory>

#include "services/sdk/IAnalyticsClient.h"
#include "services/sdk/IAttributionClient.h"
#include "services/sdk/IEngineAnalytics.h"
#include "services/sdk/INotificationScheduler.h"
#include "services/sdk/IPushClient.h"
#include "services/sdk/IRemoteConfigClient.h"
#include "services/sdk/IReviewClient.h"

namespace services::sdk {

/// The service clients of the current world: the local implementations,
/// made on first use, unless a test installed others first.
class ServiceClients {
public:
    static ServiceClients& Current();

    // The reference lasts only as long as something owns the client, so ask again after an Install
    // of the same kind rather than keeping it.
    IAnalyticsClient& analytics();
    IRemoteConfigClient& remoteConfig();
    IPushClient& push();
    IAttributionClient& attribution();
    IEngineAnalytics& engineAnalytics();
    INotificationScheduler& notifications();
    IReviewClient& review();

    // The pointer's type picks the overload, so a pointer to a class that implements two of these
    // interfaces must be converted to one of them first. Installing null empties the slot, and the
    // next accessor call makes the local client again.
    void Install(std::shared_ptr<IAnalyticsClient> client) { analyticsClient = std::move(client); }
    void Install(std::shared_ptr<IRemoteConfigClient> client) { remoteConfigClient = std::move(client); }
    void Install(std::shared_ptr<IPushClient> client) { pushClient = std::move(client); }
    void Install(std::shared_ptr<IAttributionClient> client) { attributionClient = std::move(client); }
    void Install(std::shared_ptr<IEngineAnalytics> client) { engineAnalyticsClient = std::move(client); }
    void Install(std::shared_ptr<INotificationScheduler> client) { notificationScheduler = std::move(client); }
    void Install(std::shared_ptr<IReviewClient> client) { reviewClient = std::move(client); }

private:
    std::shared_ptr<IAnalyticsClient> analyticsClient;
    std::shared_ptr<IRemoteConfigClient> remoteConfigClient;
    std::shared_ptr<IPushClient> pushClient;
    std::shared_ptr<IAttributionClient> attributionClient;
    std::shared_ptr<IEngineAnalytics> engineAnalyticsClient;
    std::shared_ptr<INotificationScheduler> notificationScheduler;
    std::shared_ptr<IReviewClient> reviewClient;
};

} // namespace services::sdk
