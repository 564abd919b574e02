#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// Draws what the ads SDK reports on screen, above everything else: the
/// visible banner at its anchor, the medium rectangle at its place, and the
/// full-screen ad (interstitial, rewarded, app-open) as a card with a close
/// button. It keeps itself across scene loads, so an ad shown while scenes
/// change stays up.
class AdsOverlay : public engine::Component {
public:
    static void Fields(engine::FieldTable<AdsOverlay>& t);

    engine::Ref<engine::Canvas> canvas; ///< sized in canvas units: dp are converted through its scale
    engine::Ref<engine::RectTransform> bannerStrip;
    engine::Ref<engine::ui::Text> bannerLabel;
    engine::Ref<engine::RectTransform> mediumRectangle;
    engine::Ref<engine::ui::Text> mediumRectangleLabel;
    engine::Ref<engine::RectTransform> fullScreenAd; ///< covers the screen and takes every touch
    engine::Ref<engine::ui::Text> fullScreenTitle;
    engine::Ref<engine::ui::Text> fullScreenDetail;

    void Awake() override;
    void Update() override;

    /// Updates the pictures from the SDK now (also every frame).
    void Refresh();

private:
    /// Canvas units per density-independent pixel.
    float CanvasUnitsPerDp() const;

    std::string shownFormat; ///< the full-screen ad's format, empty when none
    int visibleBanners = 0;
};
