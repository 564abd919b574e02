#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::PrimitiveMesh;
using engine::Vector3;

/// A pool of water and a lawn beside it, drawn before and after the water's
/// texture offset moves on (what a scrolling surface does every frame).
class RenderScrollingSurface : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        camera = HouseCamera();
        auto* sun = engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>()->intensity = 0.5f;
        water = Shape("Water", PrimitiveMesh::Box, {-2, 0, 0}, {0.5f, 0.8f, 0.98f}, {3, 0.1f, 3});
        water->material()->SetTextureOffset(engine::MeshRenderer::ScrolledTexture, {0, 0});
        Shape("Lawn", PrimitiveMesh::Box, {2, 0, 0}, {0.55f, 0.8f, 0.4f}, {3, 0.1f, 3});
    }
    /// How much a row of pixels across a surface changed between two pictures.
    int Change(const engine::Image& a, const engine::Image& b, const Vector3& centre) const {
        const Vector3 s = camera->WorldToScreenPoint(centre);
        int total = 0;
        for (int dx = -30; dx <= 30; ++dx) {
            const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y);
            const engine::Rgba8 p = a.Pixel(x, y), q = b.Pixel(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
        return total;
    }

    engine::Camera* camera = nullptr;
    engine::MeshRenderer* water = nullptr;
};

TEST_F(RenderScrollingSurface, WaterWithAMovingOffsetRipplesWhileTheLawnStaysPut) {
    const engine::Image before = Capture("ScrollingWater0.png");
    water->material()->SetTextureOffset(engine::MeshRenderer::ScrolledTexture, {0.25f, 0.1f});
    const engine::Image after = Capture("ScrollingWater1.png");
    EXPECT_GT(Change(before, after, {-2, 0.05f, 0}), 200) << "the ripples moved on";
    EXPECT_EQ(Change(before, after, {2, 0.05f, 0}), 0) << "a surface without an offset is drawn as before";
}

} // namespace
