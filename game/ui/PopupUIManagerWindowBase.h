#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

/// The base of every popup window: the same open and close animations for
/// all, and every open and close reported to the UI controller's popup stack.
class PopupUIManagerWindowBase : public engine::Component {
public:
    static void Fields(engine::FieldTable<PopupUIManagerWindowBase>& t);

    /// Seconds of the fade and of the scale of the animations.
    static constexpr float FadeSeconds = 0.1f;
    static constexpr float ScaleSeconds = 0.3f;
    /// The scale a popup opens from and closes to.
    static constexpr float SmallScale = 0.9f;

    engine::Ref<engine::CanvasGroup> canvasGroup; ///< on its own object; looked up again at each activation
    bool isTapAllowed = false;                    ///< open and not closing: button handlers check it first

    void OnEnable() override;

    /// Opens it: the controller hears of it first, then the open sound and the animation.
    void Show(bool playSound = true, float delay = 0.0f);
    /// Closes it, with `closeOthers` also every popup parked under it.
    void Close(bool playSound = true, float delay = 0.0f, bool closeOthers = false);
    /// The close animation alone; the object goes off when the fade ends.
    void Hide(float delay = 0.0f);
    /// The open animation alone.
    void UnHide(float delay = 0.0f);
    /// A popup a grown-up opened for themselves: families mode shows no ad when it closes.
    virtual bool ForGrownUps() const { return false; }

protected:
    /// Runs at the start of every Close, however the close was asked for.
    virtual void OnClosing() {}

private:
    void PlayWindowClip(bool open);
    /// Stops this popup's own animations, so a late fade cannot switch it off again.
    void StopAnimations();
};
