#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/interaction/Interactable.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

class BalloonReceiver;
class Interactable;
namespace engine {
struct PointerEventData;
}

/// A balloon of the dispenser: let go, it floats up, and at the ceiling
/// ("Roof") it pops and goes back into the dispenser.
class BalloonInteractable : public engine::Component, public engine::ICollisionEvents, public engine::ITriggerEvents {
public:
    static void Fields(engine::FieldTable<BalloonInteractable>& t);

    engine::Ref<BalloonReceiver> BalloonDispenser;

    /// Metres a second a balloon let go of rises at.
    static constexpr float RiseSpeed = 1.2f;
    /// The name of what a balloon pops on.
    static constexpr const char* RoofName = "Roof";

    bool IsInCluster() const { return inCluster; }
    engine::Transform* ViewTransform() const;
    void ShowView(bool shown) const;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    /// Into the dispenser's group at `position`: held still, untouchable, hidden.
    void CollectInCluster(engine::Transform* group, engine::Vector3 position);
    /// Out into the room, in the finger that pulled it.
    void ReleaseFromCluster(engine::PointerEventData& eventData);

private:
    void Pop();

    engine::Ref<::Interactable> interactable;
    bool inCluster = false;
};
