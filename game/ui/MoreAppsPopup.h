#pragma once
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupUIManagerWindowBase.h"

/// The maker's other apps, one tile each (the children of `adsGroup`), filled
/// from the loaded catalogue the first time it opens. This app's own entry
/// and apps without a store id for this platform get no tile.
class MoreAppsPopup : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<MoreAppsPopup>& t);
    static constexpr const char* Campaign = "MoreAppsPopup-";

    engine::Ref<engine::RectTransform> moreAppsRectTransform;
    engine::Ref<engine::CanvasGroup> moreAppsPopupCanvasGroup;
    engine::Ref<engine::RectTransform> adsGroup; ///< its children are the tiles
    bool isAdLoaded = false;                     ///< filled; later opens do not refill

    /// Does nothing until the catalogue is loaded.
    void Show();
    void OnTapCloseButton();

private:
    void Fill();
};
