/*
 * Asks for FirebaseManager's instance in Awake and discards the returned pointer.
 */
#include "services/ServicesStarter.h"

#include "services/analytics/FirebaseManager.h"

namespace services {

void ServicesStarter::Awake() { FirebaseManager::Instance(); }

} // namespace services
