#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

class PenguinHatReceiver;

/// The touch area over the penguin's cap: pulling at it takes the cap off.
class PenguinHatReleaser : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    static void Fields(engine::FieldTable<PenguinHatReleaser>& t);

    engine::Ref<::PenguinHatReceiver> PenguinHatReceiver;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {} // a drag target, so a drag can start here
};
