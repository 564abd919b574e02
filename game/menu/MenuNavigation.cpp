/*
 * Takes the main camera once in Start and shifts its local x by the movement reported with each
 * drag event. Without a camera, drags do nothing.
 */
#include "game/menu/MenuNavigation.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"

void MenuNavigation::Fields(engine::FieldTable<MenuNavigation>& t) {
    t.Field("minScroll", &MenuNavigation::minScroll);
    t.Field("maxScroll", &MenuNavigation::maxScroll);
    t.State("_camera", &MenuNavigation::_camera);
}

void MenuNavigation::Start() { _camera = engine::Camera::main(); }

void MenuNavigation::OnDrag(engine::PointerEventData& eventData) {
    if (!_camera) return;
    engine::Transform* t = _camera->transform();
    engine::Vector3 p = t->localPosition();
    // The minus makes the scene follow the finger: 200 pixels to the right move the camera 2 units
    // left. The inner max keeps the clamp's bounds in order, which std::clamp requires.
    p.x = std::clamp(p.x - eventData.delta.x * UnitsPerPixel, minScroll, std::max(minScroll, maxScroll));
    t->SetLocalPosition(p);
}
