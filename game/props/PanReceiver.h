#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/IDragAndDropEvents.h"

class CookingPan;

/// The pan's opening: an ingredient dropped in fills the pan and is used up;
/// anything else is refused.
class PanReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<PanReceiver>& t);

    engine::Ref<::CookingPan> CookingPan;

    void OnDraggingOver(Interactable*) override {}
    void OnDragExit(Interactable*) override {}
    bool OnDragEndedOverThis(Interactable* interactable) override;
};
