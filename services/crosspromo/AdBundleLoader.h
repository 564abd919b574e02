#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "kit/AppDefinition.h"
#include "services/crosspromo/MoreAppsAssetBundle.h"
#include "services/crosspromo/MoreAppsInfo.h"
#include "services/crosspromo/MoreAppsSettings.h"

namespace services {

/// Finds out at most once a week which catalogue bundle of the maker's other
/// apps is current (the answer is kept in the preferences), fetches that
/// bundle through the versioned bundle cache and keeps its catalogue for the
/// rest of the run. Only a complete, well-formed answer from the endpoint is
/// ever stored as the last successful ask.
class AdBundleLoader : public engine::Component {
public:
    static void Fields(engine::FieldTable<AdBundleLoader>& t);

    static constexpr const char* PathKey = "AdBundleLoaderPath";
    static constexpr const char* VersionKey = "AdBundleLoaderLastVersion";
    /// Seconds since 1970 as decimal text (64-bit); an int there is an older 32-bit value.
    static constexpr const char* DateKey = "AdBundleLoaderLastDate";
    static constexpr int TimesPerVersion = 6;

    std::string bundleInfoPHP;        ///< endpoint address; empty: built from MoreAppsSettings
    bool debugAdBundleLoader = true;  ///< the loader's log lines
    int secondsToCheckWebsite = 604800;
    engine::Ref<BramwickKit::AppDefinition> appDefinition; ///< whose own entry the catalogue hides
    MoreAppsInfo moreAppsInfo;

    void Start() override;

    MoreAppsAssetBundle* loadedMoreAppsAssetBundle() const { return catalogue.get(); }
    bool isAdBundleLoaded() const { return loaded; }

    /// The artwork of the first other app offered fewer than six times in
    /// this version (and never followed); counts the choice. Empty when none.
    FullScreenAd GetFullScreenAd();
    /// The unit with that id, or an empty one.
    MoreAppsUnit GetMoreAppsUnit(const std::string& id) const;
    /// The first unit that is not this app, or none.
    const MoreAppsUnit* GetMoreAppsUnitForButton() const;
    /// This app's catalogue id ("" without an app definition).
    std::string appNameID() const;
    const MoreAppsSettings& settings() const { return config; }

    /// "FullScreenAd_" + app version + "_" + unit id.
    static std::string FullScreenAdKey(const std::string& unitId);
    static std::int64_t LastCheckDate();
    static void SetLastCheckDate(std::int64_t secondsSince1970);

private:
    engine::Routine VersionCheck();
    engine::Routine BundleLoad();
    void UseCachedVersion();
    /// Why `url` may not be fetched, or empty when it may.
    std::string UnsafeBundleAddress(const std::string& url) const;
    std::string BundleAddress() const;
    void Log(const std::string& text) const;

    MoreAppsSettings config;
    engine::Ref<MoreAppsAssetBundle> catalogue;
    bool loaded = false;
};

} // namespace services
