/*
 * Drives a UI image from the clock alone. Start records the anchored position and the image, and
 * Update works out the whole pose afresh from them, so no error builds up between frames.
 */
#include "game/loading/SmokePuffUI.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

void SmokePuffUI::Fields(engine::FieldTable<SmokePuffUI>& t) {
    t.Field("rise", &SmokePuffUI::rise);
    t.Field("lean", &SmokePuffUI::lean);
    t.Field("period", &SmokePuffUI::period);
    t.Field("phase", &SmokePuffUI::phase);
    t.Field("alpha", &SmokePuffUI::alpha);
}

void SmokePuffUI::Start() {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) start = rt->anchoredPosition;
    image = gameObject()->GetComponent<engine::ui::Image>();
    // Update divides by the period, so a zero or negative one has to be replaced before the first
    // Update.
    if (period <= 0) {
        engine::Debug::LogWarning("[SmokePuffUI] " + gameObject()->name() + ": period must be above 0; 2.4 s it is");
        period = 2.4f;
    }
}

void SmokePuffUI::Update() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    // With period 2.4 and phase 0.5, time 3.6 gives 2.0, which wraps to 0 and starts a new puff.
    float f = engine::Time::time() / period + phase;
    f -= std::floor(f); // 0 at the chimney, 1 gone
    // The lean grows with the square of f: at 0.5 the defaults give 75 up but just 7.5 sideways.
    rt->SetAnchoredPosition(start + engine::Vector2{lean * f * f, rise * f});
    const float size = 0.5f + 0.9f * f;
    rt->SetLocalScale({size, size, 1});
    if (image) image->color.a = alpha * (1 - f);
}
