#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupUIManagerWindowBase.h"

/// A message for the grown-ups: a title, a text and one or two buttons,
/// each running its own action after the window has started closing.
class InfoWindow : public PopupUIManagerWindowBase {
public:
    static void Fields(engine::FieldTable<InfoWindow>& t);

    /// Local x of the two buttons side by side; a lone button sits at 0.
    static constexpr float ButtonOffset = 216.0f;

    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Text> infoLabel;
    engine::Ref<engine::RectTransform> neutralButton;
    engine::Ref<engine::ui::Text> neutralButtonLabel;
    engine::Ref<engine::RectTransform> positiveButton;
    engine::Ref<engine::ui::Text> positiveButtonLabel;
    std::function<void()> neutralButtonAction;  ///< may be empty
    std::function<void()> positiveButtonAction; ///< may be empty

    using PopupUIManagerWindowBase::Show;
    /// Fills the window and opens it with sound. Without a right button text
    /// only the neutral button shows, centred, reading "OK" unless told otherwise.
    void Show(const std::string& newTitleText, const std::string& newInfoText,
              std::optional<std::string> leftButtonText = std::nullopt, std::function<void()> leftButtonAction = {},
              std::optional<std::string> rightButtonText = std::nullopt,
              std::function<void()> rightButtonAction = {});

    bool ForGrownUps() const override { return true; }
    void OnNeutralButtonTap();
    void OnPositiveButtonTap();

private:
    void Tapped(const std::function<void()>& action);
    static void PlaceAtX(engine::RectTransform* button, float x);
};
