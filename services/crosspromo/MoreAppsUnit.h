#pragma once
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace services {

/// One piece of full-screen artwork of an app; all empty when none was found.
struct FullScreenAd {
    std::string appId;               ///< the unit id it belongs to
    engine::Texture2DPtr adSprite;   ///< the artwork
    std::string adName;              ///< the artwork's name or version
};

/// One of the maker's apps in the catalogue.
struct MoreAppsUnit {
    std::string id;           ///< catalogue id
    std::string iosAppId;     ///< App Store id: digits only once read
    std::string androidAppId; ///< package name: letters, digits, "." and "_" only once read
    std::string titleEN, titleES, titleBR;
    std::string subtitleEN, subtitleES, subtitleBR;
    engine::Texture2DPtr icon;
    std::vector<FullScreenAd> fullScreenAds;
};

} // namespace services
