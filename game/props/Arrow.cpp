/*
 * Swings the object's local x on a sine around the value read in Start.
 */
#include "game/props/Arrow.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void Arrow::Fields(engine::FieldTable<Arrow>& t) {
    t.Field("Amplitude", &Arrow::Amplitude);
    t.State("m_initPosX", &Arrow::m_initPosX);
}

void Arrow::Start() { m_initPosX = transform()->localPosition().x; }

void Arrow::Update() {
    engine::Vector3 p = transform()->localPosition();
    // Worked out from the start value, not the last frame's, so no drift builds up; one swing
    // takes 2π/6, about 1.05 seconds.
    p.x = m_initPosX + Amplitude * std::sin(6.0f * engine::Time::time());
    transform()->SetLocalPosition(p);
}
