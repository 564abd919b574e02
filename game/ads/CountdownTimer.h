#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

/// A countdown that offers a close control only after a number of seconds:
/// each time it is enabled it hides the control, counts down in whole
/// seconds ("Skip Ad in 5", "Skip Ad in 4" …), then shows the control.
class CountdownTimer : public engine::Component {
public:
    static void Fields(engine::FieldTable<CountdownTimer>& t);

    float countdownTime = 5.0f;                 ///< seconds before the close control shows
    engine::Ref<engine::ui::Text> countdownText; ///< hidden once the countdown is over
    engine::Ref<engine::GameObject> btnClose;    ///< hidden while counting

    void OnEnable() override;

    float currentTime() const { return remaining; }

private:
    engine::Routine Countdown();

    float remaining = 0.0f;
};
