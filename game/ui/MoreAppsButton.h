#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "services/crosspromo/MoreAppsUnit.h"

/// The floating more-apps button of the title screen: it slides in once the
/// catalogue is loaded, shows the first other app's icon and wiggles it every
/// few seconds. Hidden during the intro and in play; its tap is bound in the scene.
class MoreAppsButton : public engine::Component {
public:
    static void Fields(engine::FieldTable<MoreAppsButton>& t);
    static constexpr float HiddenY = 480.0f;
    static constexpr float SlideSeconds = 0.4f;

    engine::Ref<engine::Canvas> moreAppsButtonCanvas;
    engine::Ref<engine::RectTransform> moreAppsButtonGroup; ///< slides in from y = 480
    engine::Ref<engine::RectTransform> iconTransform;
    engine::Ref<engine::ui::RawImage> iconImage;
    engine::Ref<engine::GameObject> adBadge; ///< "Ad", while families mode is on
    engine::Vector3 rotateToLeft{0.0f, 0.0f, -3.0f};
    engine::Vector3 rotateToRight{0.0f, 0.0f, 3.0f};
    engine::Vector3 scaleToSmall{0.8f, 0.8f, 0.8f};
    engine::Vector3 scaleToBig{1.2f, 1.2f, 1.2f};
    float timeInterval = 0.1f;       ///< seconds of each wiggle step
    float animationDelay3secs = 3.0f; ///< before the first wiggle
    float animationDelay5secs = 5.0f; ///< between wiggles
    float showButtonDelay = 1.5f;     ///< before the slide; 0.2 s after the first time
    bool isAdLoaded = false;

    void Start() override;
    /// The icon's tap: the more-apps popup.
    void ShowMoreApps();

private:
    void OnGameStateChanged();
    engine::Routine Appear();
    engine::Routine Wiggle(float wait);

    services::MoreAppsUnit moreAppsUnit;
};
