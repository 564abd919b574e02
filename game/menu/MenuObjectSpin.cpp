/*
 * Scales the turn by the frame time, so a full turn takes 36 seconds at any frame rate.
 */
#include "game/menu/MenuObjectSpin.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void MenuObjectSpin::Update() {
    transform()->Rotate({0.0f, DegreesPerSecond * engine::Time::deltaTime(), 0.0f}, engine::Space::Self);
}
