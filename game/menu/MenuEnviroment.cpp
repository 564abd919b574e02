/*
 * Runs an endless cycle of two tweens. StartAnimation hides the traveller, picks a side and
 * schedules Cross; Cross places it, starts the path tween and shows it, and the end of that tween
 * calls StartAnimation again. The two handles let OnDestroy break the cycle at either stage.
 */
#include "game/menu/MenuEnviroment.h"

#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"

void MenuEnviroment::Fields(engine::FieldTable<MenuEnviroment>& t) {
    t.Field("leftPath", &MenuEnviroment::leftPath);
    t.Field("rightPath", &MenuEnviroment::rightPath);
    t.Field("maxDelay", &MenuEnviroment::maxDelay);
    t.Field("timeTravel", &MenuEnviroment::timeTravel);
    t.State("pickedSide", &MenuEnviroment::pickedSide);
    t.State("visible", &MenuEnviroment::visible);
    t.Check("leftPath", &MenuEnviroment::CheckPaths);
}

std::string MenuEnviroment::CheckPaths() const {
    // One point is the start and at least one more is needed as a waypoint. An empty string means
    // the paths are accepted.
    if (leftPath.size() < 2 || rightPath.size() < 2) return "each path needs at least two points";
    return {};
}

void MenuEnviroment::Start() { StartAnimation(); }

void MenuEnviroment::OnDestroy() {
    // The path tween's update uses a plain Transform pointer, so it must not run on after this
    // object is destroyed.
    movement.Kill();
    delayedCall.Kill();
}

void MenuEnviroment::StartAnimation() {
    SetVisible(false);
    // The upper bound is excluded, so this gives 0 or 1.
    pickedSide = engine::Random::Range(0, 2);
    const float wait = engine::Random::Range(0.0f, maxDelay);
    // A call to StartAnimation during the pause replaces the pending crossing rather than adding a
    // second one.
    delayedCall.Kill();
    // The reference is tested when the delay ends, as the component may be gone by then.
    engine::Ref<MenuEnviroment> self(this);
    const int crossingSide = pickedSide;
    delayedCall = engine::Tweens::DelayedCall(wait, [self, crossingSide] {
        if (self) self->Cross(crossingSide);
    });
}

void MenuEnviroment::Cross(int crossingSide) {
    const std::vector<engine::Vector3>& path = crossingSide == 0 ? leftPath : rightPath;
    if (path.size() < 2) return; // the loader refuses such data; code-built travellers just stay hidden
    engine::Transform* t = transform();
    t->SetPosition(path.front());
    // The tween runs from where the traveller stands, so the first point is not repeated.
    std::vector<engine::Vector3> waypoints(path.begin() + 1, path.end());
    // Holds the previous update's position. It is shared with the callback because that outlives
    // this function.
    auto last = std::make_shared<engine::Vector3>(path.front());
    engine::Ref<MenuEnviroment> self(this);
    movement = engine::Tweens::DOPath(t, std::move(waypoints), timeTravel, engine::PathType::CatmullRom)
                   ->SetEase(engine::Ease::Linear)
                   .OnUpdate([t, last] {
                       // Faces the way it moves, upright in the world.
                       const engine::Vector3 now = t->position();
                       const engine::Vector3 step = now - *last;
                       // A step shorter than about 0.00001 units gives no dependable direction, so
                       // the traveller keeps its last heading.
                       if (step.sqrMagnitude() > 1e-10f) t->SetRotation(engine::Quaternion::LookRotation(step.normalized()));
                       *last = now;
                   })
                   .OnComplete([self] {
                       if (self) self->StartAnimation();
                   });
    // Shown after it has been moved to the first point; earlier, it could be seen where the last
    // crossing ended.
    SetVisible(true);
}

void MenuEnviroment::SetVisible(bool show) {
    visible = show;
    // Switches the renderers and not the object, so the component stays active while the traveller
    // is hidden.
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(show);
}
