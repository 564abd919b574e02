#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupUIManagerWindowBase.h"

/// The grown-ups' settings, opened only by a passed parental gate: sound and
/// music switches, the families-mode and tap-to-grab switches, the language button, and the links to the store, the
/// maker's support and newsletter pages and the maker's social pages.
class ParentalControl : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<ParentalControl>& t);

    /// Seconds of a switch's slide and colour change, and the knob's local x when on.
    static constexpr float KnobSeconds = 0.3f;
    static constexpr float KnobX = 25.0f;
    /// Seconds the game must keep the focus after the Facebook app's address
    /// before its web page opens instead.
    static constexpr float FacebookFallbackSeconds = 1.0f;

    engine::Ref<engine::CanvasGroup> parentalControlCanvasGroup;
    engine::Ref<engine::ui::Image> soundPreferenceBackground;
    engine::Ref<engine::RectTransform> soundPreferenceKnob;
    engine::Ref<engine::ui::Image> musicPreferenceBackground;
    engine::Ref<engine::RectTransform> musicPreferenceKnob;
    /// The families-mode switch (ads kept within the children's-app rules).
    engine::Ref<engine::ui::Image> familiesModeBackground;
    engine::Ref<engine::RectTransform> familiesModeKnob;
    /// The tap-to-grab switch (a tap lifts a thing, the next carries it).
    engine::Ref<engine::ui::Image> tapToGrabBackground;
    engine::Ref<engine::RectTransform> tapToGrabKnob;
    /// The child-lock switch (fullscreen keeps the keyboard, leaving asks the gate).
    engine::Ref<engine::ui::Image> childLockBackground;
    engine::Ref<engine::RectTransform> childLockKnob;
    engine::Color activeKnobColor{0.404f, 0.898f, 0.27f, 1.0f};
    engine::Color inactiveKnobColor{1.0f, 1.0f, 1.0f, 0.196f};

    /// The gate's success action: the switches from the sound kit, then open.
    void Show();

    bool ForGrownUps() const override { return true; }
    void OnTapCloseButton();
    void OnTapSoundButton();
    void OnTapMusicButton();
    void OnTapFamiliesModeButton();
    void OnTapTapToGrabButton();
    void OnTapChildLockButton();
    void OnTapLanguageButton();
    void OnTapRateButton();
    void OnContactButtonTap();
    void OnNewsletterButtonTap();
    void OnTapFacebookButton();
    void OnTapTwitterButton();
    void OnTapYoutubeButton();

    /// The store page of the app for this platform, or empty where there is no store.
    static std::string StorePage(const std::string& storeId, bool orAppStore);

private:
    void SetKnob(engine::ui::Image* track, engine::RectTransform* knob, bool isOn);
    /// A grown-up's on/off switch tapped: the event, the stored choice flipped, the click, the knob.
    void FlipSwitch(const char* eventName, bool (*isOn)(), void (*set)(bool), engine::ui::Image* track,
                    engine::RectTransform* knob);
    void Click() const;
    void OpenSound() const;
    static void Post(const char* eventName);
    static void Open(const std::string& address);
    engine::Routine FacebookFallback(std::string webAddress);
    bool facebookFallbackPending = false;
};
