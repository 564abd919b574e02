#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/interaction/IWhileDragAndDropEvents.h"

class Interactable;

/// An interactable that hangs where the scene put it, without gravity and
/// with its surface and separation colliders off, until it is dragged or an
/// interactable hits it; then it falls like any other.
class UseGravityOnCollision : public engine::Component,
                              public IWhileDragAndDropEvents,
                              public engine::ICollisionEvents {
public:
    static void Fields(engine::FieldTable<UseGravityOnCollision>& t);

    void Awake() override;
    void Start() override;
    void OnDrag() override;
    void OnDrop() override {}
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void SetColliders(bool enabled) const;

    engine::Ref<Interactable> interactable;
    bool gravityActivated = false;
};
