/*
 * Keeps the cloud's place in curX and curY and copies it to the transform after each change.
 * NewParameters serves both the first placing and the re-entry at the right.
 */
#include "game/menu/MenuCloud.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

void MenuCloud::Fields(engine::FieldTable<MenuCloud>& t) {
    t.Field("minX", &MenuCloud::minX);
    t.Field("maxX", &MenuCloud::maxX);
    t.Field("minY", &MenuCloud::minY);
    t.Field("maxY", &MenuCloud::maxY);
    t.State("curX", &MenuCloud::curX);
    t.State("curY", &MenuCloud::curY);
    t.State("speed", &MenuCloud::speed);
}

void MenuCloud::NewParameters() {
    curX = maxX;
    curY = engine::Random::Range(minY, maxY);
    speed = static_cast<float>(engine::Random::Range(1, 4)); // whole numbers 1 to 3
}

void MenuCloud::Place() { transform()->SetPosition({curX, curY, Depth}); }

void MenuCloud::Start() {
    NewParameters();
    // Replaces the right edge NewParameters has just set, so that clouds begin spread over the
    // sky.
    curX = engine::Random::Range(minX, maxX);
    Place();
}

void MenuCloud::Update() {
    curX -= engine::Time::deltaTime() * speed;
    // Speed is at least 1, so the left edge is reached in the end: 80 units at speed 2 take 40 s.
    if (curX < minX) NewParameters();
    Place();
}
