/*
 * Builds a small working scene for interaction tests and offers helpers to fill it, aim at it and
 * run it. The constructor clears state left outside the world, then creates the camera, sounds,
 * manager and floor, so a test body starts with all of them in place. Tests add interactables and
 * receivers, craft pointer events from world positions through the camera, and advance time in
 * fixed steps. Receivers report into one journal owned by the fixture, which keeps the order of
 * calls across several of them. Objects belong to the world, and the pointers handed out are plain
 * references to them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameLoop.h"
#include "game/flow/GameManager.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/IDragAndDropEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace interactiontest {

using engine::GameObject;
using engine::Vector3;

/// A receiver that writes "<name>:over|exit|ended" into a shared journal and
/// takes the object when `takes` is set.
class ProbeReceiver : public engine::Component, public IDragAndDropEvents {
public:
    void OnDraggingOver(Interactable*) override { Note("over"); }
    void OnDragExit(Interactable*) override { Note("exit"); }
    // The return value tells the caller whether the object was taken. The visit is noted in either
    // case, and `holds` has an effect only together with `takes`.
    bool OnDragEndedOverThis(Interactable* interactable) override {
        Note("ended");
        if (takes && holds) interactable->SetBusy(true); // as a shelf or a hand holds what it takes
        return takes;
    }
    void Note(const char* what) {
        // Without a journal the probe stays silent but still answers calls.
        if (journal) journal->push_back(gameObject()->name() + ":" + what);
    }
    std::vector<std::string>* journal = nullptr;
    bool takes = false;
    bool holds = false;
};

// Handles into one object tree built by MakeInteractable. They own nothing: interactable and body
// sit on the root, view and touch are its children, drag sits on touch, and destroying the root
// ends them all.
struct Parts {
    Interactable* interactable;
    InteractableDragAndDrop* drag;
    engine::Rigidbody* body;
    GameObject* view;
    GameObject* touch;
};

/// The house camera, the shared sounds, a game manager and a floor, and
/// builders for interactables laid out as the scenes lay them out.
class InteractionFixture : public ::testing::Test {
protected:
    // Fixed step for Frames and Seconds, which makes tween positions repeatable from run to run.
    static constexpr float Frame = 1.0f / 60.0f;
    static constexpr int ViewLayer = 8;

    InteractionFixture() {
        world.SetActiveScene(world.CreateScene("Test"));
        // These three keep static state that a new world does not replace, so it is cleared before
        // this test's own instances are created.
        GameManager::ResetForTests();
        SceneSound::ResetForTests();
        BramwickKit::Singleton<BramwickKit::SoundKit>::ResetForTests();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 5, -9.7f});
        cam->transform()->SetEulerAngles({22, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->isMainCamera = true;

        kit = GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
        dragClip = Clip("OnDrag");
        dropClip = Clip("OnDrop");
        sounds = GameObject::Create("SceneSound")->AddComponent<SceneSound>();
        sounds->OnDrag = dragClip;
        sounds->OnDrop = dropClip;

        world.BeginBatch();
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->allowDebug = true;
        world.EndBatch();

        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, and it reaches 20
        // units from the origin along x and z.
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    engine::AudioClip* Clip(const std::string& name) {
        // 480 samples of a constant 0.2 in one channel at 48000 Hz, which is 10 ms of sound. The
        // fixture keeps ownership and the caller gets a plain pointer. It stays valid as the list
        // grows, because only the owning pointers move, not the clips.
        clips.push_back(engine::AudioClip::FromSamples(name, std::vector<float>(480, 0.2f), 1, 48000));
        return clips.back().get();
    }

    /// Root (rigid body, surface box, Interactable) with View, Touch (2D
    /// area and drag component), BetweenCollider and Trigger children.
    Parts MakeInteractable(const std::string& name, Vector3 position, engine::Transform* parent = nullptr,
                           bool gravity = true, int viewLayer = ViewLayer) {
        // The whole tree is created and wired inside one batch, so the references between its
        // parts are filled in before the batch ends.
        world.BeginBatch();
        GameObject* root = GameObject::Create(name, parent);
        root->transform()->SetPosition(position);
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(gravity);
        auto* surface = root->AddComponent<engine::BoxCollider>();
        surface->SetSize({0.5f, 0.5f, 0.5f});
        auto* interactable = root->AddComponent<Interactable>();
        GameObject* view = GameObject::Create("View", root->transform());
        view->SetLayer(viewLayer);
        GameObject::Create("Mesh", view->transform())->SetLayer(viewLayer);
        GameObject* touch = GameObject::Create("Touch", root->transform());
        touch->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
        auto* drag = touch->AddComponent<InteractableDragAndDrop>();
        drag->Interactable = interactable;
        GameObject* between = GameObject::Create("BetweenCollider", root->transform());
        auto* betweenCollider = between->AddComponent<engine::BoxCollider>();
        // The three boxes are nested: 0.4 here, 0.5 for the surface, 0.6 for the trigger. Two
        // objects 0.55 apart therefore overlap with their triggers (0.3 + 0.3) while their
        // surfaces (0.25 + 0.25) do not yet touch.
        betweenCollider->SetSize({0.4f, 0.4f, 0.4f});
        GameObject* trigger = GameObject::Create("Trigger", root->transform());
        auto* triggerCollider = trigger->AddComponent<engine::BoxCollider>();
        triggerCollider->SetIsTrigger(true);
        triggerCollider->SetSize({0.6f, 0.6f, 0.6f});
        interactable->View = view;
        interactable->Rigidbody = body;
        interactable->TouchCollider = touch->GetComponent<engine::BoxCollider2D>();
        interactable->SurfaceCollider = surface;
        interactable->BetweenInteractablesCollider = betweenCollider;
        interactable->BetweenInteractablesTrigger = trigger->AddComponent<BetweenInteractablesTrigger>();
        world.EndBatch();
        return {interactable, drag, body, view, touch};
    }

    /// A receiver collider on layer 13 with a probe.
    ProbeReceiver* Receiver(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, bool takes = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A trigger, so that a body can pass through the receiver instead of being stopped by it.
        box->SetIsTrigger(true);
        box->SetSize(size);
        auto* probe = go->AddComponent<ProbeReceiver>();
        // All receivers share the fixture's journal, and the name in an entry tells them apart.
        probe->journal = &journal;
        probe->takes = takes;
        return probe;
    }

    /// The point on the camera-to-object ray at depth z: where a receiver
    /// must sit to be under the object.
    Vector3 OnRayTo(const Vector3& object, float z) const {
        Vector3 from = camera->transform()->position();
        Vector3 dir = object - from;
        // Scales the ray so that its z lands on the wanted depth. For the object (0, 1, 0) and z =
        // -1 the factor is 8.7 / 9.7, about 0.897, which gives (0, 1.41, -1). The object must not
        // lie at the camera's own depth, as dir.z would be zero.
        return from + dir * ((z - from.z) / dir.z);
    }

    static engine::PointerEventData Pointer(float x, float y) {
        engine::PointerEventData e;
        e.position = {x, y};
        return e;
    }
    /// A drag event with the finger where the object is held above it
    /// exactly at the object's screen point.
    engine::PointerEventData PointerBelow(const Vector3& point) const {
        Vector3 s = camera->WorldToScreenPoint(point);
        // A held object floats above the finger by 0.06 of a 1080 pixel high screen, so the finger
        // goes 64.8 pixels below the point. Screen y grows upwards, hence the subtraction.
        return Pointer(s.x, s.y - 0.06f * 1080.0f);
    }

    static void Frames(int n) { engine::FrameLoop::Run(n, Frame); }
    // Time is simulated, not waited for: 0.25 s is 15 steps of 1/60 s.
    static void Seconds(float s) { engine::FrameLoop::RunSeconds(s, Frame); }

    engine::World world;
    engine::Camera* camera = nullptr;
    BramwickKit::SoundKit* kit = nullptr;
    SceneSound* sounds = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    engine::AudioClip* dragClip = nullptr;
    engine::AudioClip* dropClip = nullptr;
    std::vector<std::string> journal;
};

} // namespace interactiontest
