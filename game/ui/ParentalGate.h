#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupUIManagerWindowBase.h"

class UIController;

/// Stands in front of everything meant for grown-ups: three coloured locks
/// and an instruction naming one of them and a number of taps (3 or 4). The
/// named lock tapped that often closes the gate and runs the caller's action.
/// Mashing must not get through: the first wrong lock, a tap made while
/// another finger is down, or one quicker after the last than a hand taps on
/// purpose closes the gate as its close button would, and the action never runs.
class ParentalGate : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<ParentalGate>& t);
    bool ForGrownUps() const override { return true; }

    /// Seconds of a fill's tween, and from success to the close and to the action.
    static constexpr float FillSeconds = 0.3f;
    static constexpr float CloseAfterSuccessSeconds = 0.4f;
    static constexpr float ActionAfterCloseSeconds = 0.1f;
    /// The colour of the stretch from the colour word to the count's word.
    static constexpr const char* HighlightTag = "<color=#9f6cfa>";

    engine::Ref<engine::CanvasGroup> parentalGateCanvasGroup; ///< not driven by code
    engine::Ref<engine::ui::Text> instructionsLabel;          ///< rich text
    engine::Ref<engine::ui::Image> pinkButtonProgress, yellowButtonProgress, greenButtonProgress; ///< filled 0..1
    std::vector<std::string> colors{"Pink", "Yellow", "Green"}; ///< the locks' names, in this order
    /// Lock taps closer together than this (seconds) are mashing; a grown-up
    /// tapping on purpose leaves more between them.
    float quickestTapSeconds = 0.1f;
    /// Rows English, Spanish, Portuguese; columns in the order of `colors`.
    std::vector<std::vector<std::string>> ColorsText{
        {"pink", "yellow", "green"}, {"rosa", "amarillo", "verde"}, {"rosa", "amarelo", "verde"}};
    /// Rows as above; the four pieces the instruction is built from.
    std::vector<std::vector<std::string>> InstructionsText{
        {"Tap the ", " lock ", " times", " to continue"},
        {"Pulsa el candado ", " ", " veces", " para continuar"},
        {"Toque o cadeado ", " ", " vezes", " para continuar"}};

    void OnEnable() override;
    void OnDisable() override;

    /// Opens the gate for one attempt with a new challenge; `onSuccess`
    /// replaces the stored action.
    void Show(const std::string& reason, std::function<void()> onSuccess);
    /// What a lock reports of a tap on it: a tap by a finger alone, at a
    /// hand's pace, goes on to OnLockTap; any other is mashing (OnMashedTap).
    void OnLockPressed(const std::string& lockColor, bool otherFingers);
    /// A tap on the lock of that colour.
    void OnLockTap(const std::string& lockColor);
    /// A tap that is no grown-up's: it does not count and closes the gate.
    void OnMashedTap();
    void OnCloseButtonTap();

    /// The instruction for the current challenge in the current language.
    std::string InstructionText() const;

    const std::string& parentalGateReason() const { return reason; }
    const std::string& selectedColor() const { return selected; }
    int remainingTaps() const { return remaining; }
    int originalRemainingTaps() const { return original; }
    bool parentalGateSuccees() const { return succeeded; }

protected:
    void OnClosing() override;

private:
    void HighlightLock(const std::string& lockColor);
    void CheckIfParentalGateSucceeded();
    /// Closed as by the close button: its sound, its event, no action.
    void CloseByUser();
    void Post(const char* eventName);
    engine::ui::Image* ProgressOf(const std::string& lockColor) const;
    std::array<engine::ui::Image*, 3> Fills() const {
        return {pinkButtonProgress.get(), yellowButtonProgress.get(), greenButtonProgress.get()};
    }
    /// One of the controller's clips, on the effects channel.
    void PlayClip(engine::Ref<engine::AudioClip> UIController::*clip) const;

    std::function<void()> onParentalGateSuccess;
    std::string reason;
    std::string selected;
    int remaining = 0;
    int original = 0;
    bool succeeded = false;
    bool closeReported = false; ///< this opening's end is already told
    bool tapped = false;        ///< a lock was tapped since Show
    float lastTapTime = 0.0f;   ///< unscaled time of that tap
};
