/*
 * Keeps one popup on screen over a dimmed, blurred scene, and drives the first title screen, the
 * start popups and the gated settings. Popups report through OnPopupShowed and OnPopupClosed,
 * which move them between actual and the standBy stack and take or give back blur requests in
 * blurCount. Game-state changes share that counter: the title adds a request, while intro and play
 * clear them all. The first title also starts a coroutine that opens the curtain and then shows
 * the menu buttons.
 */
#include "game/ui/UIController.h"

#include <algorithm>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "game/ui/FullScreenPopup.h"
#include "game/ui/MoreAppsPopup.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/math/MathPrint.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "game/ads/NativeAdPresenter.h"
#include "game/ads/TimeBreakUI.h"
#include "game/flow/GameManager.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/PanelRate.h"
#include "game/ui/ChildLock.h"
#include "game/ui/ParentalControl.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/RateThisApp.h"
#include "services/ads/AdManager.h"
#include "services/ads/FamiliesMode.h"
#include "game/ui/PopupUIManagerWindowBase.h"
#include "services/sdk/LocalAdsSdk.h"

using engine::PlayerPrefs;
using engine::Tweens;

void UIController::Fields(engine::FieldTable<UIController>& t) {
    t.State("isLoadingScence", &UIController::isLoadingScence);
    t.Field("curtain", &UIController::curtain);
    t.Field("openWindowClip", &UIController::openWindowClip);
    t.Field("closeWindowClip", &UIController::closeWindowClip);
    t.Field("parentalGateRightButtonClip", &UIController::parentalGateRightButtonClip);
    t.Field("parentalGateWrongButtonClip", &UIController::parentalGateWrongButtonClip);
    t.Field("parentalGateSuccessClip", &UIController::parentalGateSuccessClip);
    t.Field("genericButton", &UIController::genericButton);
    t.Field("background", &UIController::background);
    t.Field("parentalGate", &UIController::parentalGate);
    t.Field("infoTextWindow", &UIController::infoTextWindow);
    t.Field("parentalControlPortrait", &UIController::parentalControlPortrait);
    t.Field("parentalControlLandscape", &UIController::parentalControlLandscape);
    t.Field("moreAppsPopupPortrait", &UIController::moreAppsPopupPortrait);
    t.Field("moreAppsPopupLandscape", &UIController::moreAppsPopupLandscape);
    t.Field("fullScreenPopupPortrait", &UIController::fullScreenPopupPortrait);
    t.Field("fullScreenPopupLandscape", &UIController::fullScreenPopupLandscape);
    t.Field("panelRate", &UIController::panelRate);
    t.Method("ShowMoreApps", &UIController::ShowMoreApps);
    t.Field("rateThisApp", &UIController::rateThisApp);
    t.Field("loadingWindow", &UIController::loadingWindow);
    t.Field("btnGroup", &UIController::btnGroup);
    t.Field("debugUIController", &UIController::debugUIController);
    t.Field("TimeBreakUI", &UIController::TimeBreakUI);
    t.Field("bannerNative", &UIController::bannerNative);
    t.Field("mrecNative", &UIController::mrecNative);
    // From here the registered names and the members differ: actual is "actualPopup", standBy is
    // "popupsInStandBy" and blurCount is "showingBlurCount". Renaming a member does not change the
    // name it is registered under.
    t.State("actualPopup", &UIController::actual);
    t.State("camerasBlur", &UIController::camerasBlur);
    t.State("popupsInStandBy", &UIController::standBy);
    t.State("showingBlurCount", &UIController::blurCount);
    t.State("isShowingGameTitleForFirstTime", &UIController::showingGameTitleForFirstTime);
}

void UIController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    ChildLock::Install();
}

// Pairs with the Install in Awake.
void UIController::OnDestroy() { ChildLock::Release(); }

void UIController::Start() {
    // Closing the break panel records an ad show: the first interstitial in
    // play waits a whole cooldown from here.
    if (TimeBreakUI) TimeBreakUI->ClosePanel();
    // Windows are switched off whatever state the scene left them in. The menu buttons are not
    // touched here; StartUpSequence shows them.
    if (infoTextWindow) infoTextWindow->gameObject()->SetActive(false);
    if (loadingWindow) loadingWindow->gameObject()->SetActive(false);
    if (parentalGate) parentalGate->gameObject()->SetActive(false);
    for (ParentalControl* panel : {parentalControlPortrait.get(), parentalControlLandscape.get()})
        if (panel) panel->gameObject()->SetActive(false);
    if (panelRate) panelRate->gameObject()->SetActive(false);
    if (rateThisApp) rateThisApp->gameObject()->SetActive(false);
    // Switches the blurs on directly, without counting a request: blurCount does not change, so a
    // camera added while it is 0 still starts unblurred.
    SetBlursEnabled(true);
    if (GameManager* manager = GameManager::instance())
        manager->gameStateChanged.Subscribe(this, [this] { OnGameStateChanged(); });
    PlayerPrefs::SetInt("LastPopupShowed", 0);
}

// Popup stack ---------------------------------------------------------------

void UIController::LogPopupEvent(const char* what, const PopupUIManagerWindowBase* popup) const {
    if (!debugUIController) return;
    engine::Debug::Log(std::string("<color=green>UIController Event - ") + what +
                       (popup ? popup->gameObject()->name() : std::string("null")) + "</color>");
}

// Opening B over A parks A and takes a second blur request: standBy is [A] and blurCount goes from
// 1 to 2. The background is faded in for the first popup only, since it stays up while others are
// swapped in front of it. A popup that is already actual changes nothing.
void UIController::OnPopupShowed(PopupUIManagerWindowBase* popup) {
    LogPopupEvent("Popup Showed : ", popup);
    if (!actual) {
        ShowBackground();
        ShowBlur();
    } else if (actual != popup) {
        standBy.push_back(actual);
        actual->Hide(0.0f);
        ShowBlur();
    }
    // Shown again while parked, it is on top now and must not come back a second time.
    std::erase(standBy, engine::Ref<PopupUIManagerWindowBase>(popup));
    actual = popup;
}

// Parked popups come back last in, first out: with standBy [A, B], closing C brings back B and
// leaves A parked. The background fades out only when nobody comes back.
void UIController::OnPopupClosed(PopupUIManagerWindowBase* popup, bool closeOthers) {
    LogPopupEvent("Popup Closed ", popup);
    actual = nullptr;
    // A parked popup closed directly must not come back; destroyed ones are gone.
    std::erase_if(standBy, [popup](const auto& p) { return !p || p == popup; });
    if (!standBy.empty() && !closeOthers) {
        actual = standBy.back();
        standBy.pop_back();
        actual->UnHide(0.0f);
    } else {
        if (closeOthers) {
            // The list is copied and standBy emptied before anything is closed. If a Close reports
            // back to OnPopupClosed, it then finds no parked popup to bring back, and standBy can
            // change without disturbing the loop below.
            popupsToClose = standBy;
            if (debugUIController)
                for (const auto& p : popupsToClose) engine::Debug::Log(p->gameObject()->name());
            standBy.clear();
            // Each entry is checked again here, because closing one popup may destroy another; the
            // logging loop above can rely on the empty ones having just been erased.
            for (const auto& p : popupsToClose)
                if (p) p->Close(true, 0.0f, false);
        }
        HideBackground();
    }
    // Gives back one request. When a parked popup returns, its own request is still counted, so
    // going from 2 to 1 leaves the blur on.
    HideBlur(false);
}

void UIController::ShowBackground() {
    if (!background) return;
    // A fade-out may still be running from the last close; left alive, its completion would switch
    // the object off under the popup that has just opened.
    Tweens::Kill(background.get());
    background->gameObject()->SetActive(true);
    Tweens::DOFade(background.get(), BackgroundAlpha, BackgroundFadeSeconds).SetEase(engine::Ease::OutQuad);
}

void UIController::HideBackground() {
    if (!background) return;
    Tweens::Kill(background.get());
    // The object stays active until the fade ends, or the dimming would vanish at once. The
    // callback holds a Ref to it and tests it, as the object may be destroyed during the fade.
    engine::Ref<engine::GameObject> object(background->gameObject());
    Tweens::DOFade(background.get(), 0.0f, BackgroundFadeSeconds).SetEase(engine::Ease::OutQuad).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}

// Blur ----------------------------------------------------------------------

void UIController::SetBlursEnabled(bool enabled) {
    for (const auto& blur : camerasBlur)
        if (blur) blur->SetEnabled(enabled);
}

// Only the step from 0 to 1 touches the cameras; further requests just raise the count.
void UIController::ShowBlur() {
    if (++blurCount == 1) SetBlursEnabled(true);
}

// From 3 the count drops to 2 and the blurs stay on; from 1 it reaches 0 and they go off. A call
// at 0 gives -1, which the reset turns back into 0, so the next ShowBlur still counts as the
// first. A forced hide discards all outstanding requests.
void UIController::HideBlur(bool forceHideBlur) {
    if (--blurCount >= 1 && !forceHideBlur) return;
    SetBlursEnabled(false);
    blurCount = 0;
}

void UIController::AddCameraBlur(engine::CameraBlur* cameraBlur) {
    if (!cameraBlur) return;
    // Duplicates are not filtered: a camera added twice is listed twice, and RemoveCameraBlur
    // erases both entries.
    camerasBlur.emplace_back(cameraBlur);
    cameraBlur->SetEnabled(blurCount > 0);
}

void UIController::RemoveCameraBlur(engine::CameraBlur* cameraBlur) {
    if (!cameraBlur) return;
    // Switched off before it leaves the list, since SetBlursEnabled no longer reaches it
    // afterwards.
    cameraBlur->SetEnabled(false);
    std::erase(camerasBlur, engine::Ref<engine::CameraBlur>(cameraBlur));
}

// Game state and start-up ---------------------------------------------------

void UIController::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
    case GameState::Intro:
    // Forced, because the title's request has no matching hide of its own; this also clears
    // requests that popups still hold.
    case GameState::Playing: HideBlur(true); break;
    case GameState::GameTitle:
        ShowBlur();
        if (showingGameTitleForFirstTime) {
            // Cleared before the coroutine starts, so a later return to the title takes its blur
            // request but does not run the sequence again.
            showingGameTitleForFirstTime = false;
            PlayerPrefs::SetInt("LastPopupShowed", 0);
            StartCoroutine(StartUpSequence());
        }
        break;
    case GameState::Paused: break;
    }
}

// With no ad showing, the curtain is told to open about 1 second after the title and the buttons
// follow at about 3. An ad that leaves at 5 seconds moves these to 5 and 7. The buttons appear
// even when there is no curtain.
engine::Routine UIController::StartUpSequence() {
    co_await engine::WaitForSeconds{StartUpCurtainDelay};
    // The closed curtain with the studio's logo is the game's first picture:
    // it waits for the opening ad to go, so it is seen before it opens.
    while (FullScreenAdOnScreen()) co_await engine::NextFrame{};
    if (curtain) {
        std::ostringstream where;
        where << "Curtain position: " << curtain->transform()->position();
        engine::Debug::Log(where.str());
        curtain->HideWithDelay();
    }
    co_await engine::WaitForSeconds{StartUpButtonsDelay};
    if (btnGroup) btnGroup->SetActive(true);
}

bool UIController::FullScreenAdOnScreen() {
    // Without a running SDK this is false, so the start-up never waits on it.
    const services::sdk::LocalAdsSdk* sdk = services::sdk::LocalAdsSdk::Current();
    return sdk && sdk->ShownAd().has_value();
}

// Start popup ---------------------------------------------------------------

void UIController::ShowStartPopup(int num) {
    // Turn 0 stores 1 and turn 1 stores 0, so a caller passing the stored value gets an offer on
    // every second call. Any other number shows nothing and leaves the stored turn alone.
    if (num == 0) {
        PlayerPrefs::SetInt("LastPopupShowed", 1);
        return;
    }
    if (num != 1) return;
    const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    bool offered = false;
    // ShowRatePanel comes last because it opens the panel, which must not happen once rated or
    // while offline. "rate_game" is written only after it succeeds, so a failed attempt does not
    // use up the single offer.
    if (PlayerPrefs::GetInt("rate_game", 0) == 0 && online && ShowRatePanel()) {
        PlayerPrefs::SetInt("rate_game", 1);
        offered = true;
    }
    // A review turn without the review offers one of the maker's other apps
    // instead; the catalogue keeps each app to six offers per game version.
    if (!offered)
        if (::FullScreenPopup* popup = fullScreenPopup()) popup->Show();
    PlayerPrefs::SetInt("LastPopupShowed", 0);
}

void UIController::ShowTimeBreak() {
    if (TimeBreakUI) TimeBreakUI->Show();
}

void UIController::HideNative() {
    if (bannerNative) bannerNative->Hide();
    if (mrecNative) mrecNative->Hide();
}

// The result decides two things in ShowStartPopup: whether "rate_game" is stored and whether the
// other app's popup is shown instead. An override must return true only when it has opened
// something.
bool UIController::ShowRatePanel() {
    if (!panelRate) {
        engine::Debug::LogWarning("[UIController] No rate panel in this scene: the offer waits");
        return false;
    }
    panelRate->Show();
    return true;
}

// Parent area ---------------------------------------------------------------

void UIController::ShowParentalControl() {
    // Without a gate the settings are refused rather than opened unguarded.
    if (!parentalGate) {
        engine::Debug::LogWarning("[UIController] No parental gate: the settings stay closed");
        return;
    }
    // The gate is answered some time after this method returns, so the callback holds a Ref and
    // tests it instead of relying on the controller still existing.
    engine::Ref<UIController> self(this);
    parentalGate->Show("ParentalControl", [self] {
        if (self) self->ShowSettingsPanel();
    });
}

void UIController::ShowSetting() {
    ShowParentalControl();
    if (services::FamiliesMode::IsOn()) return; // the grown-up's own button asks for no ad
    if (services::AdManager* ads = services::AdManager::Instance())
        ads->ShowAd(services::AdType::Interstitial, "setting");
}

namespace {

/// The variant that fits the screen, else the one there is.
template <class P>
P* ForOrientation(P* portrait, P* landscape) {
    // A square screen counts as wide here. If the fitting variant is missing the other one is
    // used, and the result is null only when both are missing, which callers must check.
    const bool wide = engine::Screen::width >= engine::Screen::height;
    P* chosen = wide ? landscape : portrait;
    return chosen ? chosen : (wide ? portrait : landscape);
}

} // namespace

::MoreAppsPopup* UIController::moreAppsPopup() const {
    return ForOrientation(moreAppsPopupPortrait.get(), moreAppsPopupLandscape.get());
}

::FullScreenPopup* UIController::fullScreenPopup() const {
    return ForOrientation(fullScreenPopupPortrait.get(), fullScreenPopupLandscape.get());
}

void UIController::ShowMoreApps() {
    if (::MoreAppsPopup* popup = moreAppsPopup()) popup->Show();
}

void UIController::ShowSettingsPanel() {
    // Unlike ForOrientation, a square screen counts as portrait here: 1000 by 1000 takes the
    // portrait panel if there is one.
    const bool landscape = engine::Screen::width > engine::Screen::height;
    ParentalControl* panel = landscape && parentalControlLandscape ? parentalControlLandscape.get()
                                                                   : parentalControlPortrait.get();
    // Reached with null when the portrait panel was chosen but does not exist; a tall screen then
    // gets the landscape one.
    if (!panel) panel = parentalControlLandscape.get();
    if (!panel) {
        engine::Debug::LogWarning("[UIController] No settings panel in this scene");
        return;
    }
    panel->Show();
}
