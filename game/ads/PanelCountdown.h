#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// The countdown the break panels share: a close button that works only
/// after a number of whole seconds, ticked once a second.
namespace panel_countdown {

/// The longest countdown a panel runs, whatever the configuration says, so
/// the panel can always be closed.
inline constexpr int MaxCountDown = 60;
/// Seconds between ticks, and before the first.
inline constexpr float TickSeconds = 1.0f;

/// Close button off, `timeRemain` = the configured seconds (at most
/// MaxCountDown), shown in the text.
void Restart(int& timeRemain, engine::ui::Button* close, engine::ui::Text* label);
/// One tick: shows and counts down the seconds, or at 0 makes the close
/// button work and reads "Close".
void Tick(int& timeRemain, engine::ui::Button* close, engine::ui::Text* label);

} // namespace panel_countdown
