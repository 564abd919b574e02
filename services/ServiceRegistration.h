#pragma once

namespace services {

/// The runner settings of the local service clients (remoteConfig,
/// remoteConfig.fetch, analytics.status, analytics.event).
void RegisterServiceSettings();
/// The services' component classes, and the kit's analytics connected to
/// the engine-analytics client.
void RegisterServiceComponents();

} // namespace services
