/*
 * Writes an absolute scale around 1 from the clock, so a scale set in the scene is overwritten.
 */
#include "game/menu/ButtonScale.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void ButtonScale::Update() {
    const float t = engine::Time::time();
    transform()->SetLocalScale({1.0f + Amount * std::cos(Speed * t), 1.0f + Amount * std::sin(Speed * t), 1.0f});
}
