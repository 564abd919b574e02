#pragma once
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace rendertest {

/// A world with one scene, the screen back at 1920 × 1080 afterwards.
class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        scene = world.CreateScene("Test");
        world.SetActiveScene(scene);
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
    }

    /// A camera at the house's starting pose: (0, 5, −9.7), 22° down.
    engine::Camera* HouseCamera() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition({0.0f, 5.0f, -9.7f});
        go->transform()->SetEulerAngles({22.0f, 0.0f, 0.0f});
        return go->AddComponent<engine::Camera>();
    }

    engine::MeshRenderer* Shape(const char* name, engine::PrimitiveMesh mesh, engine::Vector3 position,
                                engine::Color color, engine::Vector3 scale = engine::Vector3::one(), int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material()->SetColor(color);
        return r;
    }

    engine::World world;
    engine::Scene* scene = nullptr;
};

} // namespace rendertest
