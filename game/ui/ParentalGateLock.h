#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

class ParentalGate;

/// One lock of the parental gate: a tap on it tells the gate its colour and
/// whether another finger was down at any moment of it.
class ParentalGateLock : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<ParentalGateLock>& t);

    engine::Ref<ParentalGate> gate;
    std::string lockColor; ///< "Pink", "Yellow" or "Green"

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool otherFingerAtPress = false;
    std::uint64_t pressesAtPress = 0;
};
