#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// Draws what the ads SDK reports on screen, above everything else: the
/// visible banner at its anchor, the medium rectangle at its place, and the
/// full-screen ad (interstitial, rewarded, app-open) as a card with a close
/// button. A consent form waiting for an answer shows as a card of its own
/// with one button per choice, above the ads. It keeps itself across scene
/// loads, so an ad or a form shown while scenes change stays up.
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
    engine::Ref<engine::RectTransform> consentForm; ///< covers the screen and takes every touch
    engine::Ref<engine::ui::Text> consentTitle;
    engine::Ref<engine::ui::Text> consentText;
    std::vector<engine::Ref<engine::ui::Text>> consentChoices; ///< a label on each choice's button, in order

    void Awake() override;
    void Update() override;

    /// Updates the pictures from the SDK now (also every frame).
    void Refresh();

private:
    /// Canvas units per density-independent pixel.
    float CanvasUnitsPerDp() const;

    void RefreshConsentForm();

    std::string shownFormat; ///< the full-screen ad's format, empty when none
    bool consentShown = false;
    int visibleBanners = 0;
};
