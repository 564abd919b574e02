/*
 * Builds the link that opens an app's store page, choosing the form by platform and returning an
 * empty string when no link can be made.
 */
#include "services/crosspromo/StoreLink.h"

#include "engine/net/HttpClient.h"
#include "services/crosspromo/MoreAppsCatalogue.h"

namespace services {

std::string StoreLink(const MoreAppsUnit& unit, std::string_view campaignPrefix, std::string_view appNameID,
                      engine::RuntimePlatform platform, std::string_view storeProviderToken) {
    using engine::HttpClient;
    switch (platform) {
    case engine::RuntimePlatform::Android:
        // The id is checked again because a unit need not have come through the catalogue reader;
        // an empty id fails too.
        if (!MoreAppsCatalogue::IsSafePackageName(unit.androidAppId)) return {};
        return "market://details?id=" + unit.androidAppId;
    case engine::RuntimePlatform::IPhonePlayer:
        if (!MoreAppsCatalogue::IsNumericStoreId(unit.iosAppId)) return {};
        // Prefix and app name are joined before encoding, so an "&" inside them becomes %26 and
        // cannot start a new parameter.
        return "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewSoftware?pt=" +
               HttpClient::PercentEncode(storeProviderToken) + "&ct=" +
               HttpClient::PercentEncode(std::string(campaignPrefix) + std::string(appNameID)) + "&id=" +
               unit.iosAppId + "&mt=8";
    default: return {};
    }
}

} // namespace services
