#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupUIManagerWindowBase.h"
#include "kit/LocalizedTextCollection.h"

/// The fuller rating window: stars first, then, behind the parental gate, the
/// app's store page for five stars or the maker's help page for fewer. It
/// asks at most once per version of the app ("LastRateVersion").
class RateThisApp : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<RateThisApp>& t);
    bool ForGrownUps() const override { return true; }

    static constexpr const char* LastRateVersionKey = "LastRateVersion";
    static constexpr float TimeToValidateStars = 1.0f;
    static constexpr float AnsweredPause = 2.0f;

    using Texts = engine::Ref<BramwickKit::LocalizedTextCollection>;

    engine::Ref<engine::ui::Text> titleLabel, subtitleLabel;
    engine::Ref<engine::Transform> starsGroup;
    std::vector<engine::Ref<engine::ui::Image>> starsImages;
    std::vector<engine::Ref<engine::ui::Button>> starsButtons;
    Texts rateGameTitleText, rateGameSubtitleText;
    Texts rateOnStoreTitleText, rateOnAppStoreSubtitleText, rateOnGooglePlaySubtitleText, rateButtonText;
    Texts feedbackTitleText, feedbackSubtitleText, feedbackButtonText;
    engine::Ref<engine::CanvasGroup> buttonGroup;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> buttonLabel;
    engine::Color greyStarColor{0.87f, 0.87f, 0.89f, 1.0f};
    engine::Color yellowStarColor{1.0f, 0.88f, 0.157f, 1.0f};
    int rating = 0;

    using PopupUIManagerWindowBase::Show;
    /// Opens at the star question, unless this version was rated already.
    void Show();
    /// Bound to the stars, 1 to 5.
    void OnStarButtonTap(int numStar);
    void OnCloseButtonTap();
    /// Bound to the answer button: the gate for the store or for feedback.
    void OnAnswerButtonTap();

    /// The maker's help page in the current language.
    static std::string HelpPage();

private:
    engine::Routine ValidateStars();
    void ChangeTexts();
    void OpenStore();
    void OpenFeedback();
    void SetButtonGroup(bool on);
    engine::RoutineHandle afterValidatingStars;
    std::function<void()> answer; ///< what the answer button does now; empty: nothing
};
