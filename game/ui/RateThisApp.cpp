/*
 * Asks for a star rating and then offers a follow-up that depends on it. Show opens the popup with
 * grey stars, and a star tap starts ValidateStars, which waits, fixes the rating, stores the app
 * version and fades the old content out. ChangeTexts then fills in the new texts and sets answer,
 * the action behind the single button. That action goes through the parental gate before OpenStore
 * or OpenFeedback opens a page.
 */
#include "game/ui/RateThisApp.h"

#include "engine/core/FieldCodec.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/ui/MakerLinks.h"
#include "game/ui/ParentalControl.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/UIController.h"
#include "game/ui/UiSound.h"
#include "kit/LanguageKit.h"

using engine::PlayerPrefs;
using engine::Tweens;
using BramwickKit::SupportedLanguage;

void RateThisApp::Fields(engine::FieldTable<RateThisApp>& t) {
    // Brings in the base's entries, canvasGroup and isTapAllowed, which are not listed again here.
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("titleLabel", &RateThisApp::titleLabel);
    t.Field("subtitleLabel", &RateThisApp::subtitleLabel);
    t.Field("starsGroup", &RateThisApp::starsGroup);
    t.Field("starsImages", &RateThisApp::starsImages);
    t.Field("starsButtons", &RateThisApp::starsButtons);
    t.Field("rateGameTitleText", &RateThisApp::rateGameTitleText);
    t.Field("rateGameSubtitleText", &RateThisApp::rateGameSubtitleText);
    t.Field("rateOnStoreTitleText", &RateThisApp::rateOnStoreTitleText);
    t.Field("rateOnAppStoreSubtitleText", &RateThisApp::rateOnAppStoreSubtitleText);
    t.Field("rateOnGooglePlaySubtitleText", &RateThisApp::rateOnGooglePlaySubtitleText);
    t.Field("rateButtonText", &RateThisApp::rateButtonText);
    t.Field("feedbackTitleText", &RateThisApp::feedbackTitleText);
    t.Field("feedbackSubtitleText", &RateThisApp::feedbackSubtitleText);
    t.Field("feedbackButtonText", &RateThisApp::feedbackButtonText);
    t.Field("buttonGroup", &RateThisApp::buttonGroup);
    t.Field("button", &RateThisApp::button);
    t.Field("buttonLabel", &RateThisApp::buttonLabel);
    t.Field("greyStarColor", &RateThisApp::greyStarColor);
    t.Field("yellowStarColor", &RateThisApp::yellowStarColor);
    t.State("rating", &RateThisApp::rating);
    t.Method("OnCloseButtonTap", &RateThisApp::OnCloseButtonTap);
    t.Method("OnAnswerButtonTap", &RateThisApp::OnAnswerButtonTap);
}

namespace {
// An unset text reference gives an empty string, so a label is blanked rather than left with its
// old words.
std::string TextOf(const RateThisApp::Texts& texts) { return texts ? texts->localizedText() : std::string(); }
void Post(const char* eventName, const BramwickKit::AnalyticsData& data) {
    GameManager* manager = GameManager::instance();
    if (manager && manager->analyticsKit) manager->analyticsKit->Post(eventName, data);
}
void Click(engine::Ref<engine::AudioClip> UIController::*clip) {
    if (const UIController* ui = UIController::instance()) game::PlaySfx((ui->*clip).get());
}
} // namespace

// Both flags change together, so while the group is faded out it neither reacts nor catches
// touches meant for what lies behind it. Alpha is handled separately by the callers.
void RateThisApp::SetButtonGroup(bool on) {
    if (!buttonGroup) return;
    buttonGroup->interactable = on;
    buttonGroup->blocksRaycasts = on;
}

void RateThisApp::Show() {
    // Once a rating was stored for this app version the popup does not open at all; a new version
    // asks again.
    if (PlayerPrefs::GetString(LastRateVersionKey, "") == engine::Application::version()) return;
    if (titleLabel) titleLabel->text = TextOf(rateGameTitleText);
    if (subtitleLabel) subtitleLabel->text = TextOf(rateGameSubtitleText);
    if (buttonGroup) buttonGroup->alpha = 0.0f;
    SetButtonGroup(false);
    // Drops the action of an earlier opening, so the button does nothing until ChangeTexts sets a
    // new one.
    answer = nullptr;
    for (const auto& star : starsImages)
        if (star) star->color = greyStarColor;
    // ValidateStars switches the star buttons off, so each opening has to switch them on again.
    for (const auto& starButton : starsButtons)
        if (starButton) starButton->interactable = true;
    PopupUIManagerWindowBase::Show(true, 0.0f);
}

void RateThisApp::OnStarButtonTap(int numStar) {
    // Stars count from 1 while the images count from 0: a tap on star 3 colours indexes 0, 1 and 2
    // yellow and the rest grey.
    if (numStar < 1 || numStar > static_cast<int>(starsImages.size())) return;
    // Each new tap restarts the wait, so a child or parent can change the choice and only the last
    // one is counted.
    if (afterValidatingStars) StopCoroutine(afterValidatingStars);
    for (int i = 0; i < static_cast<int>(starsImages.size()); ++i)
        if (starsImages[i]) starsImages[i]->color = i < numStar ? yellowStarColor : greyStarColor;
    rating = numStar;
    Click(&UIController::genericButton);
    afterValidatingStars = StartCoroutine(ValidateStars());
}

engine::Routine RateThisApp::ValidateStars() {
    co_await engine::WaitForSeconds{TimeToValidateStars};
    // From here the rating is final: the handle is cleared, so the rest of this routine is no
    // longer cancelled by a star tap, and the buttons go off.
    afterValidatingStars = {};
    for (const auto& starButton : starsButtons)
        if (starButton) starButton->interactable = false;
    if (subtitleLabel) Tweens::DOFade(subtitleLabel.get(), 0.0f, 0.4f);
    if (starsGroup) Tweens::DOLocalMoveY(starsGroup.get(), 10.0f, 0.4f);
    co_await engine::WaitForSeconds{AnsweredPause};
    // Stored only after the rating has stood through both waits. The close button stores nothing,
    // so closing without a rating lets the popup open again for this version.
    PlayerPrefs::SetString(LastRateVersionKey, engine::Application::version());
    Post("RateThisAppPopup_RateButton", {{"Rating", std::int64_t{rating}}});
    const int n = static_cast<int>(starsImages.size());
    for (int i = 0; i < n; ++i)
        if (starsImages[i]) Tweens::DOFade(starsImages[i].get(), 0.0f, 0.2f).SetDelay(static_cast<float>(n - i) * 0.05f);
    // Without a title there is no fade whose end could trigger the new texts, so they are set at
    // once.
    if (!titleLabel) {
        ChangeTexts();
        co_return;
    }
    engine::Ref<RateThisApp> self(this);
    // The words are swapped only when the title is fully faded, so the change itself is not seen.
    Tweens::DOFade(titleLabel.get(), 0.0f, 0.4f).OnComplete([self] {
        if (self) self->ChangeTexts();
    });
}

void RateThisApp::ChangeTexts() {
    const bool android = engine::Application::platform() == engine::RuntimePlatform::Android;
    std::string title, subtitle, label;
    // Only a rating of exactly 5 leads to the store; 4 and below lead to the feedback page. The 5
    // is fixed here and does not follow the number of star images.
    if (rating == 5) {
        title = TextOf(rateOnStoreTitleText);
        // Every platform other than Android gets the App Store wording.
        subtitle = TextOf(android ? rateOnGooglePlaySubtitleText : rateOnAppStoreSubtitleText);
        label = TextOf(rateButtonText);
        // The action is a member of this popup and can hold a plain this. The gate runs its own
        // callback later, after it has closed, so that one carries a Ref and checks it first.
        answer = [this] {
            if (UIController* ui = UIController::instance(); ui && ui->parentalGate) {
                engine::Ref<RateThisApp> self(this);
                ui->parentalGate->Show("RateApp_5_Stars", [self] {
                    if (self) self->OpenStore();
                });
            }
        };
    } else {
        title = TextOf(feedbackTitleText);
        subtitle = TextOf(feedbackSubtitleText);
        label = TextOf(feedbackButtonText);
        answer = [this] {
            if (UIController* ui = UIController::instance(); ui && ui->parentalGate) {
                engine::Ref<RateThisApp> self(this);
                ui->parentalGate->Show("RateApp_SendFeedback", [self] {
                    if (self) self->OpenFeedback();
                });
            }
        };
    }
    if (titleLabel) {
        titleLabel->text = title;
        Tweens::DOFade(titleLabel.get(), 1.0f, 0.4f);
    }
    if (subtitleLabel) {
        subtitleLabel->text = subtitle;
        Tweens::DOFade(subtitleLabel.get(), 1.0f, 0.4f).SetDelay(0.1f);
    }
    if (buttonLabel) buttonLabel->text = label;
    if (!buttonGroup) return;
    engine::Ref<RateThisApp> self(this);
    // The button takes taps only once it is fully visible, 0.6 seconds after the texts change: 0.2
    // of delay and 0.4 of fade.
    Tweens::DOFade(buttonGroup.get(), 1.0f, 0.4f).SetDelay(0.2f).OnComplete([self] {
        if (self) self->SetButtonGroup(true);
    });
}

void RateThisApp::OnAnswerButtonTap() {
    if (answer) answer();
}

void RateThisApp::OpenStore() {
    SetButtonGroup(true);
    // Further taps on the button then do nothing, unlike after OpenFeedback, which keeps its
    // action so the page can be opened again.
    answer = nullptr; // the store opens once
    GameManager* manager = GameManager::instance();
    const std::string storeId = manager && manager->appDefinition ? manager->appDefinition->appID : std::string();
    const std::string page = ParentalControl::StorePage(storeId, true);
    // StorePage returns an empty address where there is no store, and then nothing is opened.
    if (!page.empty()) engine::Application::OpenURL(page);
}

// The language's folder is appended without a separator, so the base address must end in a slash
// of its own. An empty base gives an empty result, which OpenFeedback takes as nothing to open.
std::string RateThisApp::HelpPage() {
    const std::string base = MakerLinks::Get().helpPage;
    if (base.empty()) return {};
    switch (BramwickKit::LanguageKit::CurrentLanguage()) {
    case SupportedLanguage::Spanish: return base + "ayuda/";
    case SupportedLanguage::Portuguese: return base + "ajuda/";
    default: return base + "help/";
    }
}

void RateThisApp::OpenFeedback() {
    SetButtonGroup(true);
    if (const std::string page = HelpPage(); !page.empty()) engine::Application::OpenURL(page);
}

void RateThisApp::OnCloseButtonTap() {
    if (!isTapAllowed) return;
    // Cleared before anything else, so a second tap cannot post the event or play the sound again.
    isTapAllowed = false;
    Post("RateThisAppPopup_CloseButton", {});
    Click(&UIController::closeWindowClip);
    Close(true, 0.0f, false);
}
