/*
 * Starts a coroutine on each enable that lowers the remaining time once a second, then swaps the
 * countdown text for the close control.
 */
#include "game/ads/CountdownTimer.h"

#include <cmath>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "services/ads/FamiliesMode.h"

void CountdownTimer::Fields(engine::FieldTable<CountdownTimer>& t) {
    t.Field("countdownTime", &CountdownTimer::countdownTime);
    t.Field("countdownText", &CountdownTimer::countdownText);
    t.Field("btnClose", &CountdownTimer::btnClose);
    t.State("currentTime", &CountdownTimer::remaining);
}

void CountdownTimer::OnEnable() {
    if (btnClose) btnClose->SetActive(false);
    remaining = services::FamiliesMode::CapCloseSeconds(countdownTime);
    StartCoroutine(Countdown());
}

engine::Routine CountdownTimer::Countdown() {
    // Each step waits a full second, so 2.5 shows 3, 2, 1 and takes three seconds in all. A start
    // of zero or less skips the loop and offers the close control at once.
    while (remaining > 0) {
        if (countdownText) {
            countdownText->gameObject()->SetActive(true);
            countdownText->text = "Skip Ad in " + std::to_string(static_cast<long long>(std::ceil(remaining)));
        }
        co_await engine::WaitForSeconds{1.0f};
        remaining -= 1.0f;
    }
    if (countdownText) {
        countdownText->text = "0";
        countdownText->gameObject()->SetActive(false);
    }
    engine::Debug::Log("Countdown Finished!");
    if (btnClose) btnClose->SetActive(true);
}
