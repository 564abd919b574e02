#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "services/crosspromo/MoreAppsUnit.h"

namespace services {

/// The catalogue of a loaded bundle, on the bundle's root object
/// "MoreAppsAssetBundle" under the loader.
class MoreAppsAssetBundle : public engine::Component {
public:
    std::vector<MoreAppsUnit> moreAppsUnits;
};

} // namespace services
