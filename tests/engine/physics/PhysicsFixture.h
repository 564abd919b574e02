/*
 * Gives the physics tests a world with one scene, short builders for boxes, and ways to advance
 * time. Objects made here are plain engine objects whose behaviour is read back through
 * components, through positions after some frames, or through an EventLog that turns callbacks
 * into comparable text. Sizes are full edge lengths and the default floor has its top at y 0, so a
 * crate of edge 0.5 rests with its centre at 0.25.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/FrameLoop.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector3;

/// Writes "<object> <event> <other>" for every callback it receives.
class EventLog : public engine::Component, public engine::ITriggerEvents, public engine::ICollisionEvents {
public:
    void OnTriggerEnter(engine::Collider* other) override { Note("trigger+", other->gameObject()); }
    void OnTriggerExit(engine::Collider* other) override { Note("trigger-", other->gameObject()); }
    // The collision is kept as well as logged, so tests can look at its contacts and velocity. An
    // exit leaves lastEnter as it was.
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("collision+", c.gameObject);
        lastEnter = c;
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("collision-", c.gameObject); }
    void Note(const char* what, GameObject* other) { lines.push_back(gameObject()->name() + " " + what + " " + other->name()); }
    std::vector<std::string> lines;
    engine::Collision lastEnter;
};

class PhysicsFixture : public ::testing::Test {
protected:
    // GameObject::Create is given no scene by the builders, so one is made before a test body can
    // run.
    PhysicsFixture() { world.CreateScene("Test"); }

    /// A box collider on a new object; dynamic ones get a Rigidbody first.
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool dynamic, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        if (dynamic) go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Floor(Vector3 position = {0, -0.5f, 0}) { return Box("Floor", position, {20, 1, 20}, false); }
    GameObject* Crate(const std::string& name, Vector3 position) { return Box(name, position, {0.5f, 0.5f, 0.5f}, true); }

    static engine::Rigidbody* Rb(GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
    static void Frames(int n) { engine::FrameLoop::Run(n); }
    /// Runs frames until the body sleeps, at most `limit`; the frames it took.
    static int UntilAsleep(engine::Rigidbody* rb, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // Asked before stepping, so a body already asleep gives 0. A result equal to the limit
            // means sleep was not seen in time, which is why callers test for less than the limit.
            if (rb->IsSleeping()) return i;
            engine::FrameLoop::Step(1.0f / 60.0f);
        }
        return limit;
    }

    engine::World world;
};

} // namespace physics_test
