#include "game/props/Skate.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "game/ui/UiSound.h"

void Skate::Fields(engine::FieldTable<Skate>& t) {
    t.State("skateRigidbody", &Skate::skateRigidbody);
    t.State("directionRight", &Skate::directionRight);
}

void Skate::Start() {
    skateRigidbody = GetComponent<engine::Rigidbody>();
    if (!skateRigidbody)
        engine::Debug::LogWarning("[Skate] " + gameObject()->Path() + ": no rigid body; the board will not roll");
}

void Skate::Push() {
    game::PlaySceneSfx(&SceneSound::OnSkateRolling);
    if (engine::Rigidbody* body = skateRigidbody.get())
        body->AddForce(engine::Vector3(directionRight ? PushForce : -PushForce, 0, 0), engine::ForceMode::Force);
    directionRight = !directionRight;
}

void Skate::Update() {
    if (engine::Rigidbody* body = skateRigidbody.get()) arrivalVelocity = body->velocity();
}

// Contacts are solved before they are reported, so the board has already been
// stopped by what it hit: it goes back at the speed it came with.
void Skate::OnCollisionEnter(const engine::Collision&) {
    engine::Rigidbody* body = skateRigidbody.get();
    if (!body) return;
    engine::Vector3 v = body->velocity();
    body->SetVelocity({-arrivalVelocity.x, v.y, v.z});
    arrivalVelocity.x = -arrivalVelocity.x;
}
