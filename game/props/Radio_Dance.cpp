/*
 * Sways an object around the local pose it had at Start, using sine waves of the game time. Start
 * stores the origin and raises m_shouldUpdate; Update then works out the pose afresh from that
 * origin, so no error builds up over time.
 */
#include "game/props/Radio_Dance.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

void Radio_Dance::Fields(engine::FieldTable<Radio_Dance>& t) {
    using R = Radio_Dance;
    t.State("AmplitudeX", &R::AmplitudeX);
    t.State("SpeedX", &R::SpeedX);
    t.State("AmplitudeY", &R::AmplitudeY);
    t.State("SpeedY", &R::SpeedY);
    t.State("AmplitudeRot", &R::AmplitudeRot);
    t.State("SpeedRot", &R::SpeedRot);
    t.State("m_initPosX", &R::m_initPosX);
    t.State("m_initPosY", &R::m_initPosY);
    t.State("m_initRotation", &R::m_initRotation);
    t.State("m_shouldUpdate", &R::m_shouldUpdate);
}

void Radio_Dance::Start() {
    const engine::Vector3 p = transform()->localPosition();
    m_initPosX = p.x;
    m_initPosY = p.y;
    m_initRotation = transform()->localEulerAngles().z;
    m_shouldUpdate = true;
}

void Radio_Dance::Update() {
    if (!m_shouldUpdate) return;
    const float t = engine::Time::time();
    engine::Vector3 p = transform()->localPosition();
    // At speeds 4 and 8 a sway lasts about 1.57 s and a bob half that, so it bobs twice per sway.
    // Local z is left as read.
    p.x = m_initPosX + AmplitudeX * std::cos(SpeedX * t);
    p.y = m_initPosY + AmplitudeY * std::sin(SpeedY * t);
    transform()->SetLocalPosition(p);
    // Replaces the whole local rotation with a turn about z. A starting angle of 10 swings between
    // 7 and 13.
    transform()->SetLocalRotation(
        engine::Quaternion::AngleAxis(m_initRotation + AmplitudeRot * std::sin(SpeedRot * t), engine::Vector3::forward()));
}
