#include "game/ui/ParentalGateLock.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/EventSystem.h"
#include "game/ui/ParentalGate.h"

void ParentalGateLock::Fields(engine::FieldTable<ParentalGateLock>& t) {
    t.Field("gate", &ParentalGateLock::gate);
    t.Field("lockColor", &ParentalGateLock::lockColor);
}

void ParentalGateLock::OnPointerDown(engine::PointerEventData&) {
    const engine::EventSystem& events = engine::EventSystem::Current();
    otherFingerAtPress = events.PointerCount() > 1;
    pressesAtPress = events.PressCount();
}

void ParentalGateLock::OnPointerClick(engine::PointerEventData&) {
    if (!gate) return;
    // The releasing finger is still counted while its click runs; a finger
    // that came and went while this one was down shows in the press count.
    const engine::EventSystem& events = engine::EventSystem::Current();
    gate->OnLockPressed(lockColor, otherFingerAtPress || events.PointerCount() > 1 ||
                                       events.PressCount() != pressesAtPress);
}
