/*
 * Gives the object a random heading in Start and swings it from there without end until OnDestroy.
 */
#include "game/props/BalloonsDance.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"

void BalloonsDance::Fields(engine::FieldTable<BalloonsDance>&) {}

void BalloonsDance::Start() {
    const engine::Vector3 e = transform()->localEulerAngles();
    const float a = static_cast<float>(engine::Random::Range(0, 360));
    transform()->SetLocalEulerAngles({e.x, a, e.z});
    // Swings 30 degrees one way and back, 3 seconds each: a start of 100 goes to 70 and returns.
    sway = engine::Tweens::DOLocalRotate(transform(), {e.x, a - 30, e.z}, 3)
               .SetEase(engine::Ease::InOutQuad)
               .SetLoops(-1, engine::LoopType::Yoyo);
}

// Endless loops never finish by themselves, so the tween must be killed here.
void BalloonsDance::OnDestroy() { sway.Kill(); }
