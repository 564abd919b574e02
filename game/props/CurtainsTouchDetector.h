#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"

class Curtains;

/// A curtain's touch area: a drag across it pulls that curtain by the
/// finger's movement in world x.
class CurtainsTouchDetector : public engine::Component,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler {
public:
    static void Fields(engine::FieldTable<CurtainsTouchDetector>& t);

    engine::Ref<Curtains> curtains;
    bool isLeftSide = false;
    bool isRightSide = false;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    /// The finger's world x at the depth of what it pressed.
    float FingerX(const engine::PointerEventData& eventData) const;

    float delta = 0.0f;
    float depth = 0.0f;
};
