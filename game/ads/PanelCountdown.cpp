#include "game/ads/PanelCountdown.h"

#include <algorithm>
#include <string>

#include "services/ads/FamiliesMode.h"
#include "services/config/GameConfig.h"

namespace panel_countdown {

void Restart(int& timeRemain, engine::ui::Button* close, engine::ui::Text* label) {
    if (close) close->interactable = false;
    // The remote value is range-checked when it arrives; the panel still
    // never waits longer than its own limit.
    timeRemain = services::FamiliesMode::CapCloseSeconds(std::clamp(services::GameConfig::CountDownTime, 0, MaxCountDown));
    if (label) label->text = std::to_string(timeRemain);
}

void Tick(int& timeRemain, engine::ui::Button* close, engine::ui::Text* label) {
    if (timeRemain <= 0) {
        if (close) close->interactable = true;
        if (label) label->text = "Close";
        return;
    }
    if (label) label->text = std::to_string(timeRemain);
    --timeRemain;
}

} // namespace panel_countdown
