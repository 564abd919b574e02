#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

/// The menu's one-time rating question: five stars ask the store's in-app
/// review for its own dialog; every answer is reported and closes it. It
/// opens on its own, outside the popup stack (no background, no blur).
class PanelRate : public engine::Component {
public:
    static void Fields(engine::FieldTable<PanelRate>& t);

    static constexpr float FadeSeconds = 0.1f;
    static constexpr float ScaleSeconds = 0.3f;
    static constexpr float SmallScale = 0.9f;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Show();
    void Hide();
    /// Bound to the star buttons, 1 to 5; out of range is logged and ignored.
    void RateGame(int rate);
};
