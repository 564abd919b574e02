#pragma once
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupUIManagerWindowBase.h"
#include "services/crosspromo/MoreAppsUnit.h"

/// One other app's full-screen artwork with its icon and texts; its download
/// button asks a grown-up through the parental gate. Each app's artwork is
/// offered at most six times per version of the game, and never again once
/// its link was followed.
class FullScreenPopup : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<FullScreenPopup>& t);
    static constexpr const char* GateReason = "SingleAppPopup";
    static constexpr const char* Campaign = "SingleAppPopup-";

    engine::Ref<engine::CanvasGroup> fullScreenPopupCanvasGroup;
    engine::Ref<engine::ui::RawImage> image; ///< the artwork
    engine::Ref<engine::ui::RawImage> icon;
    engine::Ref<engine::ui::Text> titleLabel, subtitleLabel;
    engine::Ref<engine::GameObject> adBadge; ///< "Ad", while families mode is on
    std::string adLink;
    services::FullScreenAd fullScreenAd;
    bool isAdLoaded = false;

    /// Opens it with an artwork; nothing before the catalogue is loaded or when none is left.
    void Show();
    void OnTapCloseButton();
    void OnTapDownloadButton();

private:
    void Fill();
    void Post(const char* eventName);
};
