/*
 * Hands out the service clients of the current world. Each accessor passes its own slot to one
 * helper, which builds the local implementation only when the slot is empty, so a client put there
 * by Install is used as it is. The concrete types are named here and not in the header, so callers
 * see only interfaces.
 */
#include "services/sdk/ServiceClients.h"

#include "engine/core/World.h"
#include "services/sdk/LocalAnalyticsClient.h"
#include "services/sdk/LocalAttributionClient.h"
#include "services/sdk/LocalEngineAnalytics.h"
#include "services/sdk/LocalNotificationScheduler.h"
#include "services/sdk/LocalPushClient.h"
#include "services/sdk/LocalRemoteConfigClient.h"
#include "services/sdk/LocalReviewClient.h"

namespace services::sdk {
namespace {

// Interface is deduced from the slot, so a call names only Local, which must derive from Interface
// and be default constructible.
template <class Local, class Interface>
Interface& Made(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Local>();
    return *slot;
}

} // namespace

// Looked up through the current world on each call, so nothing here has to be reset when the world
// changes.
ServiceClients& ServiceClients::Current() { return engine::World::Current().Service<ServiceClients>(); }

IAnalyticsClient& ServiceClients::analytics() { return Made<LocalAnalyticsClient>(analyticsClient); }
IRemoteConfigClient& ServiceClients::remoteConfig() { return Made<LocalRemoteConfigClient>(remoteConfigClient); }
IPushClient& ServiceClients::push() { return Made<LocalPushClient>(pushClient); }
IAttributionClient& ServiceClients::attribution() { return Made<LocalAttributionClient>(attributionClient); }
IEngineAnalytics& ServiceClients::engineAnalytics() { return Made<LocalEngineAnalytics>(engineAnalyticsClient); }
INotificationScheduler& ServiceClients::notifications() {
    return Made<LocalNotificationScheduler>(notificationScheduler);
}
IReviewClient& ServiceClients::review() { return Made<LocalReviewClient>(reviewClient); }

} // namespace services::sdk
