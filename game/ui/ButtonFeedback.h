#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/PersistentCall.h"

/// Gives the button on its object a squash and a sound; the button's real
/// action (`onTap`) runs when the squash has sprung back, and taps while it
/// springs are ignored, so an impatient finger triggers the action once.
class ButtonFeedback : public engine::Component {
public:
    static void Fields(engine::FieldTable<ButtonFeedback>& t);

    std::vector<engine::ui::PersistentCall> onTap; ///< run after the animation
    engine::Ref<engine::AudioClip> audioOnTap;     ///< on the effects channel; empty is silent
    float scaleX = 0.7f;                           ///< squash factors of the tap
    float scaleY = 1.3f;
    float transitionTime = 0.2f; ///< seconds back to the rest scale
    engine::Ease transitionEase = engine::Ease::OutBack;
    /// Code listeners, raised with `onTap`.
    engine::Event<> tapped;

    void Start() override;

    bool isAnimatingValue() const { return isAnimating; }

private:
    void OnClick();

    engine::Ref<engine::ui::Button> button;
    bool isAnimating = false;
};
