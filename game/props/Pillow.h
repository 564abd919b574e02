#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/interaction/Interactable.h"

class Interactable;

/// A pillow for the bed; its design goes with one of the bed's bedspreads.
/// In the bed it lies at the headboard and cannot be picked up; swapped for
/// another it jumps off onto the floor.
class Pillow : public engine::Component {
public:
    static void Fields(engine::FieldTable<Pillow>& t);

    std::int32_t BedSpreadNum = 0; ///< index of the bedspread design that goes with it

    void Awake() override;
    void SetPillowInBed(engine::Transform* bedView);
    void ReleasePillowOfBed();
    ::Interactable* GetInteractable() const { return interactable.get(); }

private:
    engine::Vector3 pillowPositionInBed{0, 0.835f, 0.59f};
    engine::Vector3 pillowRotationInBed{-25, 0, 0};
    engine::Vector3 pillowScaleInBed{0.7f, 0.7f, 0.7f};
    engine::Ref<::Interactable> interactable;
    engine::Ref<engine::Transform> oldParent;
};
