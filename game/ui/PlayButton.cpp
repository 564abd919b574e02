/*
 * Each frame sets width and height between 0.98 and 1.02, a quarter cycle apart, repeating about
 * every 1.26 seconds.
 */
#include "game/ui/PlayButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void PlayButton::Update() {
    const float t = engine::Time::time();
    transform()->SetLocalScale({1.0f + 0.02f * std::sin(5.0f * t), 1.0f + 0.02f * std::cos(5.0f * t), 1.0f});
}
