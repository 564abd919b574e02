#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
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

/// Whether a pixel shows `c`, each channel within `tolerance` of 255.
inline bool PixelNear(engine::Rgba8 p, engine::Color c, int tolerance = 6) {
    auto close = [&](std::uint8_t v, float f) { return std::abs(int(v) - int(std::lround(f * 255.0f))) <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

inline std::string PixelText(engine::Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

/// Where a test keeps a picture for a person to look at: <build>/tests/render-output.
inline std::string Keep(const std::string& name) {
    const auto dir = std::filesystem::current_path() / "render-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

/// The same, drawing with a real GL device offscreen on a 480 × 270 screen.
/// Without GL the tests fail, unless PLAYHOUSE_ALLOW_NO_GL=1 lets them skip.
class OffscreenWorld : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        std::string error;
        device = engine::Graphics::OffscreenDevice(error);
        if (!device) {
            const char* allow = std::getenv("PLAYHOUSE_ALLOW_NO_GL");
            if (allow && std::string(allow) == "1") GTEST_SKIP() << error;
            FAIL() << error << " (set PLAYHOUSE_ALLOW_NO_GL=1 to skip the GL tests)";
        }
        engine::Graphics::SetDevice(device);
        engine::Screen::width = 480;
        engine::Screen::height = 270;
    }
    void TearDown() override {
        engine::Graphics::SetDevice(nullptr);
        RenderWorld::TearDown();
    }

    /// The screen as the main camera draws it now; kept as a PNG under `keepAs`.
    engine::Image Capture(const char* keepAs = nullptr) {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(engine::Screenshot::CaptureImage(image, error)) << error;
        if (keepAs) {
            EXPECT_TRUE(image.WritePng(Keep(keepAs), error)) << error;
        }
        return image;
    }

    std::shared_ptr<engine::RenderDevice> device;
};

} // namespace rendertest
