#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/PanelCountdown.h"

class NativeAdPresenter;

/// The break panel: a full-screen pause after a drag. It opens only when
/// the interstitial cooldown has passed and an interstitial is loaded,
/// shows that interstitial on top of itself and counts down before its
/// close button works. When the interstitial closes, its native
/// interstitial shows (or reports at once that it has none), then its native
/// banner and MREC, and the countdown starts again; also when the native
/// interstitial closes. Closing the panel restarts the interstitial cooldown.
/// The tick keeps its own one-second rhythm for the component's life,
/// also while the panel is hidden.
class TimeBreakUI : public engine::Component {
public:
    static void Fields(engine::FieldTable<TimeBreakUI>& t);

    /// Seconds between ticks of the countdown, and before the first.
    static constexpr float TickSeconds = 1.0f;
    /// The longest countdown the panel runs, whatever the configuration says,
    /// so the panel can always be closed.
    static constexpr int MaxCountDown = panel_countdown::MaxCountDown;

    engine::Ref<NativeAdPresenter> nativeMREC;
    engine::Ref<NativeAdPresenter> nativeBanner;
    engine::Ref<engine::ui::Text> txtCountDown; ///< seconds left, then "Close"
    engine::Ref<engine::ui::Button> btnCountDown; ///< the close button; bound to ClosePanel in the scene
    engine::Ref<engine::GameObject> panel;        ///< the part that shows
    engine::Ref<NativeAdPresenter> nativeInter;

    void Start() override;
    void OnDestroy() override;

    /// Opens the break when the ad manager allows one, with its interstitial.
    void Show();
    /// Hides the panel and records an ad show: the cooldown starts again.
    void ClosePanel();
    /// One tick: counts down, or makes the close button work at 0.
    void CountDownTime();

    int TimeRemain() const { return timeRemain; }

    /// The native interstitial closed or had nothing to show.
    void OnCloseNativeInter();

private:
    void RestartCountdown();

    engine::Ref<NativeAdPresenter> subscribedInter;
    int closeInterHandler = 0;
    int timeRemain = 0;
};
