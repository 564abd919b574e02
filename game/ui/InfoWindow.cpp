/*
 * Fills a message window with texts and actions, lays out one or two buttons, and runs the action
 * of the button that was tapped. Show sets everything before the base class opens the window, and
 * both tap handlers go through Tapped, so a single tap is accepted and the window starts closing
 * before its action runs.
 */
#include "game/ui/InfoWindow.h"

#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

void InfoWindow::Fields(engine::FieldTable<InfoWindow>& t) {
    t.Inherit<PopupUIManagerWindowBase>();
    t.Field("titleLabel", &InfoWindow::titleLabel);
    t.Field("infoLabel", &InfoWindow::infoLabel);
    t.Field("neutralButton", &InfoWindow::neutralButton);
    t.Field("neutralButtonLabel", &InfoWindow::neutralButtonLabel);
    t.Field("positiveButton", &InfoWindow::positiveButton);
    t.Field("positiveButtonLabel", &InfoWindow::positiveButtonLabel);
    t.Method("OnNeutralButtonTap", &InfoWindow::OnNeutralButtonTap);
    t.Method("OnPositiveButtonTap", &InfoWindow::OnPositiveButtonTap);
}

void InfoWindow::PlaceAtX(engine::RectTransform* button, float x) {
    if (!button) return;
    const engine::Vector3 at = button->localPosition();
    // Keeps the button's own height in the layout; only x is chosen here, and z is set to 0.
    button->SetLocalPosition({x, at.y, 0.0f});
}

void InfoWindow::Show(const std::string& newTitleText, const std::string& newInfoText,
                      std::optional<std::string> leftButtonText, std::function<void()> leftButtonAction,
                      std::optional<std::string> rightButtonText, std::function<void()> rightButtonAction) {
    if (titleLabel) titleLabel->text = newTitleText;
    if (infoLabel) infoLabel->text = newInfoText;
    neutralButtonAction = std::move(leftButtonAction);
    positiveButtonAction = std::move(rightButtonAction);
    if (neutralButton) neutralButton->gameObject()->SetActive(true);
    // The presence of the right text, not of its action, decides the layout: with it the buttons
    // sit at -216 and 216, without it the neutral one sits at 0. An empty text still counts as
    // present.
    if (rightButtonText) {
        if (positiveButton) positiveButton->gameObject()->SetActive(true);
        PlaceAtX(neutralButton.get(), -ButtonOffset);
        PlaceAtX(positiveButton.get(), ButtonOffset);
        if (neutralButtonLabel) neutralButtonLabel->text = leftButtonText.value_or("");
        if (positiveButtonLabel) positiveButtonLabel->text = *rightButtonText;
    } else {
        // The window is reused, so a second button left over from an earlier message has to be
        // hidden.
        if (positiveButton) positiveButton->gameObject()->SetActive(false);
        PlaceAtX(neutralButton.get(), 0.0f);
        if (neutralButtonLabel) neutralButtonLabel->text = leftButtonText.value_or("OK");
    }
    PopupUIManagerWindowBase::Show(true, 0.0f);
}

void InfoWindow::Tapped(const std::function<void()>& action) {
    if (!isTapAllowed) return;
    // Cleared before anything else, so a quick second tap on either button cannot run another
    // action.
    isTapAllowed = false;
    // Kept before closing: the action may show this window again with new actions.
    const std::function<void()> run = action;
    Close(true, 0.0f, false);
    if (run) run();
}

void InfoWindow::OnNeutralButtonTap() { Tapped(neutralButtonAction); }
void InfoWindow::OnPositiveButtonTap() { Tapped(positiveButtonAction); }
