#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

class CharacterSelectionButton;
class CharacterSelectionDock;

/// What the dock's two touch relays share: the button they speak for, found
/// on their own object or a parent, and the three drag events passed on to
/// the dock with it. Each relay names its dock field its own way.
class CharacterSelectionButtonRelay : public engine::Component,
                                      public engine::IBeginDragHandler,
                                      public engine::IDragHandler,
                                      public engine::IEndDragHandler {
public:
    static void Fields(engine::FieldTable<CharacterSelectionButtonRelay>& t);

    engine::Ref<CharacterSelectionButton> button; ///< found on this object or a parent at creation

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    virtual CharacterSelectionDock* RelayDock() const = 0;
};
