/*
 * Runs one attempt at the gate. Show draws a lock colour and a tap count, writes the instruction
 * and opens the popup. A lock's tap enters at OnLockPressed, which passes it to OnLockTap or, if
 * it looks like mashing, to OnMashedTap. Right taps lower the remaining count until the attempt
 * succeeds; a wrong or mashed one ends it through CloseByUser. Both outcomes clear the base's
 * isTapAllowed, so later taps are ignored until the next Show. A success closes the popup first
 * and runs the caller's action afterwards.
 */
#include "game/ui/ParentalGate.h"

#include "engine/core/FieldCodec.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UiSound.h"
#include "kit/LanguageKit.h"

using engine::Ease;
using engine::Tweens;

void ParentalGate::Fields(engine::FieldTable<ParentalGate>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("parentalGateCanvasGroup", &ParentalGate::parentalGateCanvasGroup);
    t.Field("instructionsLabel", &ParentalGate::instructionsLabel);
    t.Field("pinkButtonProgress", &ParentalGate::pinkButtonProgress);
    t.Field("yellowButtonProgress", &ParentalGate::yellowButtonProgress);
    t.Field("greenButtonProgress", &ParentalGate::greenButtonProgress);
    // The private members are registered under the names of their public getters, so
    // "selectedColor" stands for selected.
    t.State("parentalGateReason", &ParentalGate::reason);
    t.State("selectedColor", &ParentalGate::selected);
    t.State("remainingTaps", &ParentalGate::remaining);
    t.State("originalRemainingTaps", &ParentalGate::original);
    t.Field("colors", &ParentalGate::colors);
    t.Field("quickestTapSeconds", &ParentalGate::quickestTapSeconds);
    t.State("parentalGateSuccees", &ParentalGate::succeeded);
    t.Field("ColorsText", &ParentalGate::ColorsText);
    t.Field("InstructionsText", &ParentalGate::InstructionsText);
    t.Method("OnCloseButtonTap", &ParentalGate::OnCloseButtonTap);
}

namespace {

int LanguageRow() {
    switch (BramwickKit::LanguageKit::CurrentLanguage()) {
    case BramwickKit::SupportedLanguage::Spanish: return 1;
    case BramwickKit::SupportedLanguage::Portuguese: return 2;
    default: return 0;
    }
}

/// A cell of a scene-set table; a short table reads its first row, then empty text.
const std::string& Cell(const std::vector<std::vector<std::string>>& table, int row, int column) {
    // Static, because the function hands out a reference that must outlive the call.
    static const std::string none;
    if (table.empty()) return none;
    const auto& line = static_cast<std::size_t>(row) < table.size() ? table[static_cast<std::size_t>(row)] : table.front();
    return static_cast<std::size_t>(column) < line.size() ? line[static_cast<std::size_t>(column)] : none;
}

} // namespace

void ParentalGate::OnEnable() {
    PopupUIManagerWindowBase::OnEnable();
    // Open while the language changes, the instruction follows it.
    if (auto* kit = BramwickKit::LanguageKit::Current())
        kit->onLanguagePreferenceChanged.Subscribe(this, [this](BramwickKit::SupportedLanguage) {
            // Before the first Show no colour is drawn, and there is no challenge to word.
            if (instructionsLabel && !selected.empty()) instructionsLabel->text = InstructionText();
        });
}

void ParentalGate::OnDisable() {
    if (auto* kit = BramwickKit::LanguageKit::Current()) kit->onLanguagePreferenceChanged.UnsubscribeAll(this);
}

void ParentalGate::Show(const std::string& gateReason, std::function<void()> onSuccess) {
    reason = gateReason;
    onParentalGateSuccess = std::move(onSuccess);
    // A fill tween left from the last attempt would go on raising the bar, so it is stopped before
    // the bar is emptied.
    for (engine::ui::Image* fill : Fills())
        if (fill) {
            Tweens::Kill(fill);
            fill->fillAmount = 0.0f;
        }
    succeeded = false;
    closeReported = false;
    tapped = false;
    const int pick = engine::Random::Range(0, static_cast<int>(colors.size()));
    selected = colors.empty() ? std::string() : colors[static_cast<std::size_t>(pick)];
    // The upper bound is excluded, which gives 3 or 4. Only remaining falls with the taps;
    // original stays for the text and for the fill's fraction.
    remaining = original = engine::Random::Range(3, 5);
    if (instructionsLabel) instructionsLabel->text = InstructionText();
    PopupUIManagerWindowBase::Show();
}

// With Yellow, a count of 3 and English this gives "Tap the yellow lock 3 times to continue",
// coloured from "yellow" to "times". It uses original, so the number does not count down when the
// text is rebuilt after a language change. A colour other than Yellow or Green reads the first
// column.
std::string ParentalGate::InstructionText() const {
    const int row = LanguageRow();
    const int column = selected == "Yellow" ? 1 : selected == "Green" ? 2 : 0;
    return Cell(InstructionsText, row, 0) + HighlightTag + Cell(ColorsText, row, column) + Cell(InstructionsText, row, 1) +
           std::to_string(original) + Cell(InstructionsText, row, 2) + "</color>" + Cell(InstructionsText, row, 3);
}

void ParentalGate::OnLockTap(const std::string& lockColor) {
    if (!isTapAllowed) return;
    if (lockColor == selected) {
        --remaining;
        // The count is checked before the fill and the sound; on the last tap this already blocks
        // further taps and starts the closing sequence, while the fill still runs to full.
        CheckIfParentalGateSucceeded();
        HighlightLock(lockColor);
        PlayClip(&UIController::parentalGateRightButtonClip);
        return;
    }
    for (engine::ui::Image* fill : Fills())
        if (fill) {
            Tweens::Kill(fill);
            Tweens::DOFillAmount(fill, 0.0f, FillSeconds).SetEase(Ease::InOutQuad);
        }
    remaining = original;
    PlayClip(&UIController::parentalGateWrongButtonClip);
    // One wrong lock ends the attempt: random taps rarely hit three right ones in a row.
    CloseByUser();
}

void ParentalGate::OnLockPressed(const std::string& lockColor, bool otherFingers) {
    if (!isTapAllowed) return;
    const float now = engine::Time::unscaledTime();
    // The first tap after Show has nothing to be measured against, hence tapped. After that, a tap
    // 0.05 seconds behind the last is too quick at the default 0.1, and one 0.3 seconds behind is
    // not. Unscaled time keeps the measure independent of the game's time scale.
    const bool tooQuick = tapped && now - lastTapTime < quickestTapSeconds;
    tapped = true;
    lastTapTime = now;
    if (otherFingers || tooQuick)
        OnMashedTap();
    else
        OnLockTap(lockColor);
}

void ParentalGate::OnMashedTap() {
    if (!isTapAllowed) return;
    PlayClip(&UIController::parentalGateWrongButtonClip);
    CloseByUser();
}

void ParentalGate::HighlightLock(const std::string& lockColor) {
    engine::ui::Image* fill = ProgressOf(lockColor);
    if (!fill) return;
    Tweens::Kill(fill);
    // Needs remaining already lowered: with original 3, the first right tap leaves 2 and fills a
    // third, and the last leaves 0 and fills the whole bar.
    const float done = (1.0f / static_cast<float>(original)) * static_cast<float>(original - remaining);
    Tweens::DOFillAmount(fill, done, FillSeconds).SetEase(Ease::InOutQuad);
}

void ParentalGate::CheckIfParentalGateSucceeded() {
    if (remaining > 0) return;
    // Blocks locks and close button during the wait before the popup closes, so a success cannot
    // be turned into a user's close by another tap.
    isTapAllowed = false;
    PlayClip(&UIController::parentalGateSuccessClip);
    Post("ParentalGateSuccess");
    succeeded = true;
    engine::Ref<ParentalGate> self(this);
    // A copy, so the action that runs is the one this attempt was opened with, even if Show
    // replaces the stored one meanwhile. It runs 0.5 seconds after the last tap: 0.4 to the close
    // and 0.1 more.
    std::function<void()> action = onParentalGateSuccess;
    Tweens::Sequence()
        .AppendInterval(CloseAfterSuccessSeconds)
        .AppendCallback([self] {
            // The last argument is true after a success, so the popups parked under the gate close
            // with it; a user's close passes false and leaves them.
            if (self) self->Close(false, 0.0f, self->succeeded);
        })
        .AppendInterval(ActionAfterCloseSeconds)
        .AppendCallback([action] {
            if (action) action();
        })
        // Not the popup itself: its close stops the popup's own tweens, this one among them.
        .SetTarget(gameObject());
}

void ParentalGate::OnCloseButtonTap() {
    if (!isTapAllowed) return;
    CloseByUser();
}

void ParentalGate::CloseByUser() {
    isTapAllowed = false;
    PlayClip(&UIController::closeWindowClip);
    Post("ParentalGateClosedByUser");
    // Must be set before Close, which calls OnClosing at once; otherwise the same event would be
    // posted a second time there.
    closeReported = true;
    Close(true, 0.0f, false);
}

// Reached from every Close. A success or an end already reported posts nothing, and neither does a
// gate that never drew a colour.
void ParentalGate::OnClosing() {
    // Closed some other way (the back key), it was still given up by the user.
    if (!succeeded && !closeReported && !selected.empty()) {
        closeReported = true;
        Post("ParentalGateClosedByUser");
    }
}

void ParentalGate::Post(const char* eventName) {
    GameManager* manager = GameManager::instance();
    if (manager && manager->analyticsKit) manager->analyticsKit->Post(eventName, {{"GateReason", reason}});
}

// Names must match exactly, capitals included. For any other name HighlightLock gets null and
// moves no bar.
engine::ui::Image* ParentalGate::ProgressOf(const std::string& lockColor) const {
    if (lockColor == "Pink") return pinkButtonProgress.get();
    if (lockColor == "Yellow") return yellowButtonProgress.get();
    if (lockColor == "Green") return greenButtonProgress.get();
    return nullptr;
}

// Takes a pointer to member, so callers name a clip without first checking that the controller
// exists; without a controller nothing plays.
void ParentalGate::PlayClip(engine::Ref<engine::AudioClip> UIController::*clip) const {
    if (const UIController* ui = UIController::instance()) game::PlaySfx((ui->*clip).get());
}
