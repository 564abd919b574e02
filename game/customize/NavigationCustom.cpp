/*
 * Slides the main camera along a row of stands by drag, arrow or tap, and keeps the stand at index
 * raised. A drag lowers that stand and moves the camera directly; the release changes index by at
 * most one and leaves the camera to a tween. Arrows and taps also lower, change index, then raise,
 * because MoveStand must be given the old index first and the new one after.
 */
#include "game/customize/NavigationCustom.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/input/PointerEventData.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

void NavigationCustom::Fields(engine::FieldTable<NavigationCustom>& t) {
    t.Field("index", &NavigationCustom::index);
    t.Field("pos", &NavigationCustom::pos);
    t.Field("stands", &NavigationCustom::stands);
    t.State("beginPos", &NavigationCustom::beginPos);
    t.State("endPos", &NavigationCustom::endPos);
    t.Method("Next", &NavigationCustom::Next);
    t.Method("Previous", &NavigationCustom::Previous);
}

void NavigationCustom::Awake() {
    engine::QualitySettings::SetQualityLevel(1);
    engine::Application::targetFrameRate = 60;
}

void NavigationCustom::OnBeginDrag(engine::PointerEventData& eventData) { beginPos = eventData.position; }

void NavigationCustom::OnDrag(engine::PointerEventData& eventData) {
    MoveStand(index, LoweredY);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = camera->transform();
    // A settle tween still running would pull against the position set here.
    engine::Tweens::Kill(t);
    engine::Vector3 p = t->localPosition();
    // A finger moving 200 pixels left gives delta.x = -200, so the camera goes 1 unit right,
    // stopping at 8.
    p.x = std::clamp(p.x - eventData.delta.x * UnitsPerPixel, MinCameraX, MaxCameraX);
    t->SetLocalPosition(p);
}

void NavigationCustom::OnEndDrag(engine::PointerEventData& eventData) {
    endPos = eventData.position;
    // A swipe from x 500 to 300 gives 200, so index goes up.
    MovePlatform(beginPos.x - endPos.x);
    MoveStand(index, RaisedY);
}

void NavigationCustom::MovePlatform(float d) {
    if (d < 0 && index > 0) --index;
    // With five entries in pos, index 4 stays, and the camera settles on the same stand again.
    if (d > 0 && index + 1 != static_cast<int>(pos.size())) ++index;
    MoveCameraToStand();
}

void NavigationCustom::Next() { Step(1.0f); }

void NavigationCustom::Previous() { Step(-1.0f); }

void NavigationCustom::Step(float d) {
    MoveStand(index, LoweredY);
    MovePlatform(d);
    MoveStand(index, RaisedY);
}

void NavigationCustom::ClickStand(int i) {
    MoveStand(index, LoweredY);
    index = i;
    MoveCameraToStand();
    MoveStand(index, RaisedY);
}

void NavigationCustom::MoveCameraToStand() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || index < 0 || index >= static_cast<int>(stands.size()) || !stands[index]) return;
    engine::Tweens::Kill(camera->transform());
    engine::Tweens::DOMoveX(camera->transform(), stands[index]->position().x, SettleSeconds);
}

void NavigationCustom::MoveStand(int i, float y) {
    if (i < 0 || i >= static_cast<int>(stands.size()) || !stands[i]) return;
    engine::Tweens::Kill(stands[i].get());
    engine::Tweens::DOMoveY(stands[i].get(), y, StandSeconds);
}
