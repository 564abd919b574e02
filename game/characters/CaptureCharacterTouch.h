#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/Collider2D.h"
#include "engine/input/EventHandlers.h"

class CaptureCharacter;

/// The touch area over a seated character: a tap goes to the prop, a drag
/// begun here lifts the character out and keeps dragging it.
class CaptureCharacterTouch : public engine::Component,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<CaptureCharacterTouch>& t);

    engine::Ref<::CaptureCharacter> CaptureCharacter;

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData&) override {} // a drag target, so a drag can start here
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    engine::Ref<engine::BoxCollider2D> touchCollider;
};
