#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/interaction/IWhileDragAndDropEvents.h"
#include "game/interaction/Interactable.h"

class Bed;
class Interactable;

/// A plush toy that can lie in the bed beside the sleeper, on the left or
/// the right place; picking it up takes it out of the bed.
class BedPlush : public engine::Component, public IWhileDragAndDropEvents {
public:
    static void Fields(engine::FieldTable<BedPlush>& t);

    void Awake() override;
    void SetPlushInBed(engine::Transform* bedView, Bed* newBed, const std::string& newSide);
    void ReleasePlush();
    void OnDrag() override;
    void OnDrop() override {}

    bool IsInBed() const { return isInBed; }
    ::Interactable* GetInteractable() const { return interactable.get(); }

private:
    engine::Ref<::Interactable> interactable;
    engine::Vector3 plushScaleInBed{0.8f, 0.8f, 0.8f};
    engine::Vector3 leftPlushPositionInBed{0.3f, 0.6f, -0.1f};
    engine::Vector3 leftPlushRotationInBed{20, 0, 330};
    engine::Vector3 rightPlushPositionInBed{-0.3f, 0.6f, -0.1f};
    engine::Vector3 rightPlushRotationInBed{20, 0, 30};
    bool isInBed = false;
    engine::Ref<engine::Transform> oldParent;
    engine::Ref<Bed> bed;
    std::string side;
};
