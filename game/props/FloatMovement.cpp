/*
 * Swings an object about its starting pose with three sine waves, one each for local x, local y
 * and roll. Start stores the pose and draws the extra speeds, and Update works out the pose from
 * those values and the clock, so no error builds up from frame to frame.
 */
#include "game/props/FloatMovement.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

void FloatMovement::Fields(engine::FieldTable<FloatMovement>& t) {
    using F = FloatMovement;
    t.Field("amplitudeX", &F::amplitudeX);
    t.Field("speedX", &F::speedX);
    t.Field("amplitudeY", &F::amplitudeY);
    t.Field("speedY", &F::speedY);
    t.Field("amplitudeRot", &F::amplitudeRot);
    t.Field("speedRot", &F::speedRot);
    t.Field("randomDesviation", &F::randomDesviation);
    t.State("initPosX", &F::initPosX);
    t.State("initPosY", &F::initPosY);
    t.State("initRotation", &F::initRotation);
}

void FloatMovement::Start() {
    engine::Vector3 p = transform()->localPosition();
    initPosX = p.x;
    initPosY = p.y;
    initRotation = transform()->eulerAngles().z;
    // Drawn separately for x and y; the roll speed gets no random share.
    speedX += engine::Random::Range(0.0f, randomDesviation);
    speedY += engine::Random::Range(0.0f, randomDesviation);
}

void FloatMovement::Update() {
    const float t = engine::Time::time();
    engine::Vector3 p = transform()->localPosition();
    // With a start of 2 and an amplitude of 0.5, x stays between 1.5 and 2.5.
    p.x = initPosX + amplitudeX * std::sin(speedX * t);
    p.y = initPosY + amplitudeY * std::sin(speedY * t);
    transform()->SetLocalPosition(p);
    // This replaces the whole rotation, so only the starting roll is kept, not a tilt about x or
    // y.
    transform()->SetRotation(
        engine::Quaternion::AngleAxis(initRotation + amplitudeRot * std::sin(speedRot * t), engine::Vector3::forward()));
}
