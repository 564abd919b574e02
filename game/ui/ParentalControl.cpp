/*
 * Runs a settings window for grown-ups: switches that change stored preferences, and buttons that
 * lead to outside pages. Show sets every knob from the current settings before the window opens.
 * Apart from the close button, each tap handler returns early while isTapAllowed is false, then
 * posts an event, plays a click and acts. Families mode, tap-to-grab and the child lock share
 * FlipSwitch, while sound and music go through the SoundKit. Links end in Open, which ignores
 * empty addresses; the Facebook button also starts a coroutine that may open the web page instead.
 */
#include "game/ui/ParentalControl.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/interaction/TapToGrab.h"
#include "game/ui/ChildLock.h"
#include "game/ui/MakerLinks.h"
#include "game/ui/UIController.h"
#include "game/ui/UiSound.h"
#include "kit/LanguageKit.h"
#include "kit/SoundKit.h"
#include "services/ads/FamiliesMode.h"

using engine::Tweens;

void ParentalControl::Fields(engine::FieldTable<ParentalControl>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("parentalControlCanvasGroup", &ParentalControl::parentalControlCanvasGroup);
    t.Field("soundPreferenceBackground", &ParentalControl::soundPreferenceBackground);
    t.Field("soundPreferenceKnob", &ParentalControl::soundPreferenceKnob);
    t.Field("musicPreferenceBackground", &ParentalControl::musicPreferenceBackground);
    t.Field("musicPreferenceKnob", &ParentalControl::musicPreferenceKnob);
    t.Field("familiesModeBackground", &ParentalControl::familiesModeBackground);
    t.Field("familiesModeKnob", &ParentalControl::familiesModeKnob);
    t.Field("tapToGrabBackground", &ParentalControl::tapToGrabBackground);
    t.Field("tapToGrabKnob", &ParentalControl::tapToGrabKnob);
    t.Field("childLockBackground", &ParentalControl::childLockBackground);
    t.Field("childLockKnob", &ParentalControl::childLockKnob);
    t.Field("activeKnobColor", &ParentalControl::activeKnobColor);
    t.Field("inactiveKnobColor", &ParentalControl::inactiveKnobColor);
    t.Method("OnTapCloseButton", &ParentalControl::OnTapCloseButton);
    t.Method("OnTapSoundButton", &ParentalControl::OnTapSoundButton);
    t.Method("OnTapMusicButton", &ParentalControl::OnTapMusicButton);
    t.Method("OnTapFamiliesModeButton", &ParentalControl::OnTapFamiliesModeButton);
    t.Method("OnTapTapToGrabButton", &ParentalControl::OnTapTapToGrabButton);
    t.Method("OnTapChildLockButton", &ParentalControl::OnTapChildLockButton);
    t.Method("OnTapLanguageButton", &ParentalControl::OnTapLanguageButton);
    t.Method("OnTapRateButton", &ParentalControl::OnTapRateButton);
    t.Method("OnContactButtonTap", &ParentalControl::OnContactButtonTap);
    t.Method("OnNewsletterButtonTap", &ParentalControl::OnNewsletterButtonTap);
    t.Method("OnTapFacebookButton", &ParentalControl::OnTapFacebookButton);
    t.Method("OnTapTwitterButton", &ParentalControl::OnTapTwitterButton);
    t.Method("OnTapYoutubeButton", &ParentalControl::OnTapYoutubeButton);
}

namespace {
BramwickKit::SoundKit* Sounds() {
    GameManager* manager = GameManager::instance();
    // Null when there is no manager or it has no kit; callers then treat sound and music as on.
    return manager ? manager->soundKit.get() : nullptr;
}
} // namespace

// Track and knob are handled separately, so a switch missing one of them still animates the other.
void ParentalControl::SetKnob(engine::ui::Image* track, engine::RectTransform* knob, bool isOn) {
    if (track) {
        // Quick taps can start a new move before the last one ends; stopping the old tween keeps
        // two from pulling the same target different ways.
        Tweens::Kill(track);
        Tweens::DOColor(track, isOn ? activeKnobColor : inactiveKnobColor, KnobSeconds);
    }
    if (knob) {
        Tweens::Kill(knob);
        // The two positions mirror each other around x = 0: KnobX is on, -KnobX is off.
        Tweens::DOLocalMoveX(knob, isOn ? KnobX : -KnobX, KnobSeconds).SetEase(engine::Ease::OutBack);
    }
}

void ParentalControl::Show() {
    const BramwickKit::SoundKit* sounds = Sounds();
    // Read again on each open, so a setting changed elsewhere since the last time is shown
    // correctly.
    SetKnob(soundPreferenceBackground.get(), soundPreferenceKnob.get(), !sounds || sounds->actualSoundPreference);
    SetKnob(musicPreferenceBackground.get(), musicPreferenceKnob.get(), !sounds || sounds->actualMusicPreference);
    SetKnob(familiesModeBackground.get(), familiesModeKnob.get(), services::FamiliesMode::IsOn());
    SetKnob(tapToGrabBackground.get(), tapToGrabKnob.get(), TapToGrab::IsOn());
    SetKnob(childLockBackground.get(), childLockKnob.get(), ChildLock::IsOn());
    PopupUIManagerWindowBase::Show(true, 0.0f);
}

void ParentalControl::Click() const {
    if (const UIController* ui = UIController::instance()) game::PlaySfx(ui->genericButton.get());
}

void ParentalControl::OpenSound() const {
    if (const UIController* ui = UIController::instance()) game::PlaySfx(ui->openWindowClip.get());
}

void ParentalControl::Post(const char* eventName) {
    GameManager* manager = GameManager::instance();
    // Events are dropped when no analytics kit is present, and the tap carries on.
    if (manager && manager->analyticsKit) manager->analyticsKit->Post(eventName);
}

void ParentalControl::Open(const std::string& address) {
    // An address left out of the links file opens nothing, like one the system cannot open.
    if (!address.empty()) engine::Application::OpenURL(address);
}

// Builds a store address for the running platform. On platforms other than Android and iOS,
// orAppStore chooses between the App Store form and an empty result.
std::string ParentalControl::StorePage(const std::string& storeId, bool orAppStore) {
    // An empty id would otherwise give an address with nothing after its prefix, which Open would
    // not recognise as empty.
    if (storeId.empty()) return {};
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android: return "market://details?id=" + storeId;
    case engine::RuntimePlatform::IPhonePlayer: return "itms-apps://itunes.apple.com/app/id" + storeId;
    default: return orAppStore ? "itms-apps://itunes.apple.com/app/id" + storeId : std::string();
    }
}

void ParentalControl::OnTapCloseButton() {
    Close(true, 0.0f, false);
    engine::Debug::Log("Close button tapped");
}

void ParentalControl::OnTapSoundButton() {
    // The guard comes before the event, so an ignored tap is not counted either.
    if (!isTapAllowed) return;
    Post("ParentalControl_SoundButton");
    BramwickKit::SoundKit* sounds = Sounds();
    if (sounds) sounds->ToggleSoundPreference();
    // After the toggle, so switching the sound off is already silent.
    Click();
    // Reads the preference back from the kit, so the knob shows what the toggle really left
    // behind.
    SetKnob(soundPreferenceBackground.get(), soundPreferenceKnob.get(), !sounds || sounds->actualSoundPreference);
}

void ParentalControl::OnTapMusicButton() {
    if (!isTapAllowed) return;
    Post("ParentalControl_MusicButton");
    BramwickKit::SoundKit* sounds = Sounds();
    if (sounds) sounds->ToggleMusicPreference();
    // Plays after the toggle, as for sound.
    Click();
    SetKnob(musicPreferenceBackground.get(), musicPreferenceKnob.get(), !sounds || sounds->actualMusicPreference);
}

// Takes the getter and setter as plain function pointers, so a static on/off setting can use it
// without a handler body of its own.
void ParentalControl::FlipSwitch(const char* eventName, bool (*isOn)(), void (*set)(bool), engine::ui::Image* track,
                                  engine::RectTransform* knob) {
    if (!isTapAllowed) return;
    Post(eventName);
    // The new value is worked out once and used for both the setting and the knob: if families
    // mode is on, this is false, Set receives false and the knob moves to -KnobX.
    const bool on = !isOn();
    set(on);
    Click();
    SetKnob(track, knob, on);
}

void ParentalControl::OnTapFamiliesModeButton() {
    FlipSwitch("ParentalControl_FamiliesModeButton", &services::FamiliesMode::IsOn, &services::FamiliesMode::Set,
               familiesModeBackground.get(), familiesModeKnob.get());
}

void ParentalControl::OnTapTapToGrabButton() {
    FlipSwitch("ParentalControl_TapToGrabButton", &TapToGrab::IsOn, &TapToGrab::Set, tapToGrabBackground.get(),
               tapToGrabKnob.get());
}

void ParentalControl::OnTapChildLockButton() {
    FlipSwitch("ParentalControl_ChildLockButton", &ChildLock::IsOn, &ChildLock::Set, childLockBackground.get(),
               childLockKnob.get());
}

void ParentalControl::OnTapLanguageButton() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_LanguageButton");
    // Without a current kit the tap still clicks and is reported, but the language stays as it is.
    if (BramwickKit::LanguageKit* kit = BramwickKit::LanguageKit::Current()) kit->ToggleLanguage();
}

void ParentalControl::OnTapRateButton() {
    if (!isTapAllowed) return;
    Post("ParentalControl_RateButton");
    Click();
    GameManager* manager = GameManager::instance();
    // With no manager or app definition the id is empty, StorePage returns an empty address and
    // nothing opens.
    const std::string storeId = manager && manager->appDefinition ? manager->appDefinition->appID : std::string();
    // Passing false means that a desktop build opens no store page.
    Open(StorePage(storeId, false));
}

void ParentalControl::OnContactButtonTap() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_ContactButton");
    OpenSound();
    // The links file is read at this moment, and the current language selects the variant of the
    // support page.
    Open(MakerLinks::Get().ContactAddress(BramwickKit::LanguageKit::CurrentLanguage()));
}

void ParentalControl::OnNewsletterButtonTap() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_NewsletterButton");
    OpenSound();
    Open(MakerLinks::Get().newsletterPage);
}

void ParentalControl::OnTapFacebookButton() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_Facebook");
    // Kept in a local because several addresses are needed and each Get reads the file again.
    const MakerLinks links = MakerLinks::Get();
    // Tried on each permitted tap, even while a fallback is waiting; only the web page is limited
    // to one.
    Open(links.FacebookAppAddress());
    // One fallback at a time: a second tap while waiting must not open the page twice.
    if (facebookFallbackPending || links.FacebookWebAddress().empty()) return;
    // Set before the coroutine starts, because the coroutine clears it: in the other order, a run
    // that finished at once would leave the flag set.
    facebookFallbackPending = true;
    StartCoroutine(FacebookFallback(links.FacebookWebAddress()));
}

// The address is taken by value, since the coroutine goes on after the caller's temporary string
// is gone.
engine::Routine ParentalControl::FacebookFallback(std::string webAddress) {
    // The app's address takes the focus when the app is there; only a game that
    // kept the focus the whole second opens the web page.
    bool keptFocus = engine::Application::isFocused();
    // If the focus is already lost, the loop is skipped. Otherwise the step after each turn adds
    // the time of the frame just waited for: with a limit of 1 s and frames of 0.25 s, it ends
    // after four turns.
    for (float waited = 0.0f; keptFocus && waited < FacebookFallbackSeconds; waited += engine::Time::deltaTime()) {
        co_await engine::NextFrame{};
        // Losing the focus in any single frame ends the loop for good, so coming back quickly does
        // not open the web page.
        keptFocus = engine::Application::isFocused();
    }
    // Cleared on both outcomes, so a later tap can start a new fallback.
    facebookFallbackPending = false;
    if (keptFocus) Open(webAddress);
}

void ParentalControl::OnTapTwitterButton() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_Twitter");
    // Opens the page directly, with no app address tried first and so no fallback to wait for.
    Open(MakerLinks::Get().twitterPage);
}

void ParentalControl::OnTapYoutubeButton() {
    if (!isTapAllowed) return;
    Click();
    Post("ParentalControl_Youtube");
    // A missing entry in the links file arrives here as an empty string, so the tap gives a click
    // and an event but opens nothing.
    Open(MakerLinks::Get().youtubePage);
}
