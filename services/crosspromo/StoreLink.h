#pragma once
#include <string>
#include <string_view>

#include "engine/platform/RuntimePlatform.h"
#include "services/crosspromo/MoreAppsUnit.h"

namespace services {

/// The store address of one of the maker's apps on `platform`, with the
/// campaign `campaignPrefix` + `appNameID` (percent-encoded). Empty when the
/// platform has no store or the unit's id for it is missing or unsafe.
std::string StoreLink(const MoreAppsUnit& unit, std::string_view campaignPrefix, std::string_view appNameID,
                      engine::RuntimePlatform platform, std::string_view storeProviderToken);

} // namespace services
