/*
 * Sways a UI element along a sine around the anchored position read once in Start, computing each
 * place afresh from the game clock so that no error adds up.
 */
#include "game/loading/DriftUI.h"

#include <cmath>
#include <numbers>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

void DriftUI::Fields(engine::FieldTable<DriftUI>& t) {
    t.Field("amplitude", &DriftUI::amplitude);
    t.Field("period", &DriftUI::period);
    t.Field("phase", &DriftUI::phase);
}

void DriftUI::Start() {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rest = rt->anchoredPosition;
    // Update divides by the period, so zero must not get through.
    if (period <= 0) {
        engine::Debug::LogWarning("[DriftUI] " + gameObject()->name() + ": period must be above 0; 8 s it is");
        period = 8;
    }
}

void DriftUI::Update() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    // Phase counts in whole sways: with period 8 and phase 0.25, time 0 gives the full amplitude
    // and time 2 is back at rest.
    const float a = 2 * std::numbers::pi_v<float> * (engine::Time::time() / period + phase);
    rt->SetAnchoredPosition(rest + amplitude * std::sin(a));
}
