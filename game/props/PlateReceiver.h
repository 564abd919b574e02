#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/interaction/HeldOver.h"
#include "game/interaction/IDragAndDropEvents.h"

/// The top of a plate: one fruit dropped there lies on it and rides along;
/// taking it off empties the plate again. A second fruit is refused.
class PlateReceiver : public engine::Component, public IDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<PlateReceiver>& t);

    engine::Ref<::Interactable> Interactable; ///< the plate's own

    void Update() override;
    void OnDraggingOver(::Interactable* interactable) override;
    void OnDragExit(::Interactable* interactable) override;
    bool OnDragEndedOverThis(::Interactable* interactable) override;

    bool HasFood() const { return hasFood; }
    ::Interactable* FoodInside() const { return foodInside.get(); }

private:
    /// A fruit, and a plate that is not carried in a hand.
    bool Accepts(const ::Interactable* interactable) const;
    void SetSinking(::Interactable* fruit, bool sinking) const;

    bool hasFood = false;
    engine::Ref<::Interactable> foodInside;
    engine::Vector3 storedPosition{0, 0.2f, 0};
    HeldOver heldOver;
};
