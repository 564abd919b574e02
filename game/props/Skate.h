#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/CharacterOnlySeat.h"

class Interactable;

/// The skateboard, on its capture point: a child put on it rolls off, left,
/// then right the next time, and bounces back from what it runs into.
class Skate : public engine::Component, public CharacterOnlySeat, public engine::ICollisionEvents {
public:
    static void Fields(engine::FieldTable<Skate>& t);

    static constexpr float PushForce = 300.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnCharacterCaptured(Interactable*) override { Push(); }

private:
    void Push();

    engine::Ref<engine::Rigidbody> skateRigidbody;
    bool directionRight = false;
    engine::Vector3 arrivalVelocity; ///< as it was before this frame's contacts
};
