#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/NativeOverlayAd.h"

/// A countdown panel with a native overlay ad: ShowPanel opens it, loads and
/// shows the overlay ad, and counts down before the close button works;
/// ClosePanel hides it, restarts the interstitial cooldown and releases the
/// ad. One survives scene loads; a second one removes itself.
class PanelLoadAds : public engine::Component {
public:
    static void Fields(engine::FieldTable<PanelLoadAds>& t);

    /// The surviving panel, or null.
    static PanelLoadAds* Instance() { return instance.get(); }

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txtCountDown;
    engine::Ref<engine::ui::Button> btnCountDown; ///< bound to ClosePanel in the scene
    std::string adUnitId;                         ///< the overlay placement's network id
    // The overlay ad's template, drawn over the panel while an ad is on show.
    engine::Ref<engine::GameObject> overlayCard;
    engine::Ref<engine::ui::Text> overlayHeadline;
    engine::Ref<engine::ui::Text> overlayBody;
    engine::Ref<engine::ui::Text> overlayCallToAction;
    engine::Ref<engine::ui::Image> overlayIcon;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowPanel();
    void ClosePanel();
    void CountDownTime();

    int TimeRemain() const { return timeRemain; }
    const services::NativeOverlayAd* nativeOverlayAd() const { return overlay.get(); }

private:
    static inline engine::Ref<PanelLoadAds> instance;

    std::unique_ptr<services::NativeOverlayAd> overlay;
    std::weak_ptr<services::sdk::INativeAd> drawn; ///< the ad the template shows
    bool overlayShown = false;                 ///< for the state dump
    int timeRemain = 0;
};
