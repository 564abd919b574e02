#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraBlur.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "game/ui/PopupUIManagerWindowBase.h"
#include "kit/Singleton.h"

class BramwickCurtain;
class InfoWindow;
class ParentalGate;
class ParentalControl;
class PanelRate;
class RateThisApp;
class LoadingWindow;
class TimeBreakUI;
class NativeAdPresenter;
class MoreAppsPopup;
class FullScreenPopup;

/// The persistent UI every scene shares, kept across scene loads. It runs
/// the popup stack: one popup on screen at a time, an older one parked
/// while a newer one is open and brought back when that closes; behind
/// them a dimmed background and the cameras' blur, counted per request. On
/// the first title screen it runs the start-up sequence: the curtain opens
/// and the menu buttons appear. It decides which start popup the menu shows.
class UIController : public Singleton<UIController> {
public:
    static void Fields(engine::FieldTable<UIController>& t);

    /// Seconds from the first title screen to the curtain's delayed opening
    /// (and then for as long as a full-screen ad covers the screen).
    static constexpr float StartUpCurtainDelay = 1.0f;
    /// Seconds from that opening call to the buttons.
    static constexpr float StartUpButtonsDelay = 2.0f;
    /// The background's alpha behind a popup, and the seconds of its fades.
    static constexpr float BackgroundAlpha = 0.5f;
    static constexpr float BackgroundFadeSeconds = 0.3f;

    using Clip = engine::Ref<engine::AudioClip>;

    bool isLoadingScence = false; ///< a load in the curtain's loading mode is under way
    engine::Ref<BramwickCurtain> curtain;
    Clip openWindowClip, closeWindowClip; ///< a popup opening and closing with sound
    Clip parentalGateRightButtonClip, parentalGateWrongButtonClip, parentalGateSuccessClip;
    Clip genericButton;                       ///< button click of the parent area
    engine::Ref<engine::ui::Image> background; ///< full-screen dim behind popups
    engine::Ref<ParentalGate> parentalGate;    ///< in front of everything for grown-ups
    engine::Ref<InfoWindow> infoTextWindow;
    /// The settings panel behind the gate; the landscape one, when there is
    /// one, is used on a screen wider than tall.
    engine::Ref<ParentalControl> parentalControlPortrait, parentalControlLandscape;
    /// The maker's other apps, in the two orientations like the settings panel.
    engine::Ref<::MoreAppsPopup> moreAppsPopupPortrait, moreAppsPopupLandscape;
    engine::Ref<::FullScreenPopup> fullScreenPopupPortrait, fullScreenPopupLandscape;
    engine::Ref<PanelRate> panelRate;     ///< the start popup's one-time rating question
    engine::Ref<RateThisApp> rateThisApp; ///< the fuller rating window, once per version
    engine::Ref<LoadingWindow> loadingWindow;
    engine::Ref<engine::GameObject> btnGroup; ///< the menu buttons; hidden while scenes change
    bool debugUIController = false;           ///< log popup events
    engine::Ref<::TimeBreakUI> TimeBreakUI;   ///< the break panel after a drag
    engine::Ref<NativeAdPresenter> bannerNative;
    engine::Ref<NativeAdPresenter> mrecNative;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Called by the popup base only.
    void OnPopupShowed(PopupUIManagerWindowBase* popup);
    void OnPopupClosed(PopupUIManagerWindowBase* popup, bool closeOthers = false);

    /// Counted: the first request switches the registered blurs on.
    void ShowBlur();
    /// The last outstanding request (or a forced hide) switches them off;
    /// the count never stays below 0.
    void HideBlur(bool forceHideBlur = false);
    /// A scene's camera blur, on at once while a request is outstanding.
    void AddCameraBlur(engine::CameraBlur* cameraBlur);
    void RemoveCameraBlur(engine::CameraBlur* cameraBlur);

    /// The menu's start popup, by the stored turn "LastPopupShowed": turn 0
    /// shows nothing and passes the turn on; turn 1 offers the store review
    /// once per installation ("rate_game") and only when online, and when it
    /// does not, the full-screen popup of another app (while one is left).
    void ShowStartPopup(int num);

    /// Asks the break panel for a break; it opens only when an interstitial
    /// may be shown now.
    void ShowTimeBreak();
    /// The parental gate ("ParentalControl"), the settings panel behind it;
    /// and at once, not waiting for the gate, an interstitial at "setting".
    void ShowSetting();
    /// The same gate and panel without the ad: the play scene's settings button.
    void ShowParentalControl();
    /// The more-apps popup of this orientation (nothing before the catalogue is loaded).
    void ShowMoreApps();
    ::MoreAppsPopup* moreAppsPopup() const;
    ::FullScreenPopup* fullScreenPopup() const;
    /// Hides both native-ad presenters (their ads are released).
    void HideNative();

    PopupUIManagerWindowBase* actualPopup() const { return actual.get(); }
    const std::vector<engine::Ref<PopupUIManagerWindowBase>>& popupsInStandBy() const { return standBy; }
    int showingBlurCount() const { return blurCount; }
    bool isShowingGameTitleForFirstTime() const { return showingGameTitleForFirstTime; }

protected:
    /// Opens the store-review panel; false when there is none to open, and
    /// the once-per-installation offer is then kept for a later visit.
    virtual bool ShowRatePanel();
    /// Opens the settings panel that fits the screen, behind a passed gate.
    virtual void ShowSettingsPanel();

private:
    void OnGameStateChanged();
    engine::Routine StartUpSequence();
    static bool FullScreenAdOnScreen();
    void ShowBackground();
    void HideBackground();
    void SetBlursEnabled(bool enabled);
    void LogPopupEvent(const char* what, const PopupUIManagerWindowBase* popup) const;

    engine::Ref<PopupUIManagerWindowBase> actual;
    std::vector<engine::Ref<engine::CameraBlur>> camerasBlur;
    std::vector<engine::Ref<PopupUIManagerWindowBase>> standBy;
    std::vector<engine::Ref<PopupUIManagerWindowBase>> popupsToClose;
    int blurCount = 0;
    bool showingGameTitleForFirstTime = true;
};
