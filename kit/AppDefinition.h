#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldTable.h"
#include "engine/scene/DataAsset.h"

namespace BramwickKit {

/// The app's identity: what the settings, rate prompts and cross-promotion
/// name it by.
class AppDefinition : public engine::DataAsset {
public:
    std::string appNameID;     ///< the store package name
    std::string appNameString; ///< the name shown to people
    std::string appID;         ///< the store's id of the app

    static void Fields(engine::FieldTable<AppDefinition>& t) {
        t.Field("appNameID", &AppDefinition::appNameID);
        t.Field("appNameString", &AppDefinition::appNameString);
        t.Field("appID", &AppDefinition::appID);
    }
};

} // namespace BramwickKit
