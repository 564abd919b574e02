#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/Collider2D.h"
#include "engine/input/EventHandlers.h"

class BalloonReceiver;

/// The dispenser's touch area: pulling at it takes the top balloon out in
/// the same movement.
class BalloonDispenserDragAndDrop : public engine::Component,
                                    public engine::IBeginDragHandler,
                                    public engine::IDragHandler {
public:
    static void Fields(engine::FieldTable<BalloonDispenserDragAndDrop>& t);

    engine::Ref<BalloonReceiver> BalloonDispenser;

    /// Seconds the touch area stays off after a pull.
    static constexpr float PauseSeconds = 2;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {} // a drag target, so a drag can start here

private:
    void ShowTouchArea();
    engine::Ref<engine::Collider2D> touchCollider;
};
