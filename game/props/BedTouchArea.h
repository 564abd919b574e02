#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"

class Bed;

/// A touch area of the bed: on the blanket a drag pulls it up or down and a
/// tap rocks the bed; on the headboard (`IsDecoration`) a tap changes the
/// decoration.
class BedTouchArea : public engine::Component,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    static void Fields(engine::FieldTable<BedTouchArea>& t);

    engine::Ref<::Bed> Bed;
    bool IsDecoration = false;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
