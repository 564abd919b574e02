// The ray cast of one drag event: 1,000 colliders spread over 32 layers, 50
// of them receivers on layer 13, the held object moving across the room.
// Reports microseconds per drag event and the allocations they make (the
// goal: none).
#include <cstdio>
#include <cstdlib>

#include "bench/AllocationCounter.h"
#include "bench/BenchHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "game/flow/GameManager.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/RejectInteractable.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"


namespace {

using namespace engine;

constexpr int Colliders = 1000;
constexpr int Receivers = 50;
// Five whole passes of the 400-step path that place() walks, so the measured events also begin at
// the start of a pass.
constexpr int WarmUpEvents = 2000;
constexpr int Events = 20000;

} // namespace

int main() {
    World world;
    world.SetActiveScene(world.CreateScene("Bench"));
    // The fixed seed repeats the same collider positions from run to run, so it has to come before
    // the loop that draws them.
    Random::InitState(7);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 5, -9.7f});
    cam->transform()->SetEulerAngles({22, 0, 0});
    cam->AddComponent<Camera>()->isMainCamera = true;
    GameObject::Create("Kits")->AddComponent<BramwickKit::SoundKit>();
    GameObject::Create("SceneSound")->AddComponent<SceneSound>();
    GameObject::Create("GameManager")->AddComponent<GameManager>()->allowDebug = true;

    // Every 20th collider is a receiver; the others cycle over the 31 other layers.
    int other = 0;
    for (int i = 0; i < Colliders; ++i) {
        GameObject* go = GameObject::Create("Collider");
        go->transform()->SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(0.0f, 4.0f), Random::Range(-4.0f, 6.0f)});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({0.8f, 0.8f, 0.8f});
        // The stride is 1000 / 50 = 20, so i = 0, 20, ... 980 gives exactly 50 receivers. Keep
        // Colliders a multiple of Receivers: with 60 receivers the stride would round down to 16
        // and make 63.
        if (i % (Colliders / Receivers) == 0) {
            go->SetLayer(InteractableDragAndDrop::ReceiverLayer);
            box->SetIsTrigger(true);
            go->AddComponent<RejectInteractable>();
        } else {
            // Values 0 to 30 are stretched over the layers with a gap at the receiver layer: for
            // layer 13, 12 stays 12, 13 becomes 14 and 30 becomes 31.
            int layer = other++ % 31;
            go->SetLayer(layer >= InteractableDragAndDrop::ReceiverLayer ? layer + 1 : layer);
        }
    }

    world.BeginBatch();
    GameObject* root = GameObject::Create("Held");
    root->transform()->SetPosition({0, 1.5f, 0});
    auto* body = root->AddComponent<Rigidbody>();
    auto* interactable = root->AddComponent<Interactable>();
    GameObject* view = GameObject::Create("View", root->transform());
    GameObject* touch = GameObject::Create("Touch", root->transform());
    auto* area = touch->AddComponent<BoxCollider2D>();
    auto* drag = touch->AddComponent<InteractableDragAndDrop>();
    drag->Interactable = interactable;
    interactable->View = view;
    interactable->Rigidbody = body;
    interactable->TouchCollider = area;
    world.EndBatch();
    FrameLoop::Step(1.0f / 60); // colliders into the simulation

    PointerEventData e;
    e.position = {960, 400};
    drag->OnBeginDrag(e);
    body->SetIsKinematic(true); // the bench moves it by hand
    // Puts the held object on an arc that repeats after 400 events. At i = 200, t is 0.5 and the
    // position is (0, 3.5, -0.5); at i = 400 it jumps back to (-4.5, 0.7, -2).
    auto place = [&](int i) {
        float t = static_cast<float>(i % 400) / 400.0f;
        root->transform()->SetPosition({-4.5f + 9.0f * t, 0.7f + 2.8f * t * (1 - t) * 4, -2.0f + 3.0f * t});
    };

    // The same calls along the same path, so buffers that grow on first use do so before
    // allocations are counted.
    for (int i = 0; i < WarmUpEvents; ++i) {
        place(i);
        drag->OnDrag(e);
    }
    bench::Samples samples;
    samples.Reserve(Events);
    long long receiversSeen = 0, allocated = 0;
    for (int i = 0; i < Events; ++i) {
        place(i);
        // Both readings bracket OnDrag alone: moving the object comes before them, and storing the
        // sample comes after the second count, so neither is charged to the drag event.
        const long long before = bench::Allocations();
        const double start = bench::NowUs();
        drag->OnDrag(e);
        const double took = bench::NowUs() - start;
        allocated += bench::Allocations() - before;
        samples.Add(took);
        // The average printed from this shows whether the drag events were finding receivers at
        // all; a fast figure with none found would mean little.
        receiversSeen += drag->receiverCount();
    }
    bench::PrintResult("drag_ray", Events, samples.Stats(),
                       bench::Extras()
                           .Add("colliders", Colliders)
                           .Add("receivers", Receivers)
                           .Add("receivers_per_event", static_cast<double>(receiversSeen) / Events)
                           .Add("allocs_per_event", static_cast<double>(allocated) / Events)
                           .Add("target_us", 5.0));
    // Only allocations decide the exit code. A median above target_us is printed but still exits
    // with 0.
    return allocated == 0 ? 0 : 1;
}
