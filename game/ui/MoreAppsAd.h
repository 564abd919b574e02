#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

/// One tile of the more-apps popup: an app's icon, title and subtitle. A tap
/// asks a grown-up through the parental gate before its store link opens.
class MoreAppsAd : public engine::Component {
public:
    static void Fields(engine::FieldTable<MoreAppsAd>& t);
    static constexpr const char* GateReason = "TapOnMoreAppsAd";

    engine::Ref<engine::ui::RawImage> icon;
    engine::Ref<engine::GameObject> newBadge; ///< shown on the first tile only
    engine::Ref<engine::GameObject> adBadge;  ///< "Ad", while families mode is on
    engine::Ref<engine::ui::Text> title, subtitle;
    std::string AppLink; ///< the store link; empty opens nothing
    std::string Id;      ///< the app's catalogue id

    /// The tile's button.
    void OnTap();
};
