/*
 * Checks that merging still shapes into shared draws leaves the picture as it is when each shape
 * is drawn alone. Each case lets the room stand until it has been merged, may then change one
 * shape, and captures it with batching on and again with it off. Differing counts the pixels that
 * are apart, and the draw counts show that a still room really took fewer draws. The cases share
 * one room, so each puts back what it changed.
 */
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/platform/QualitySettings.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatch.h"
#include "engine/time/FrameLoop.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::Vector3;

/// A lit room of still shapes (one mirrored, one turned), with shadows.
class StaticBatchRender : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        HouseCamera()->backgroundColor = {0.3f, 0.5f, 0.8f, 1.0f};
        auto* sun = engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>()->intensity = 0.5f;
        Shape("Floor", PrimitiveMesh::Box, {0, -0.05f, 0}, {0.92f, 0.86f, 0.74f}, {14, 0.1f, 10});
        box = Shape("Box", PrimitiveMesh::Box, {-2.5f, 1, 1}, {0.9f, 0.2f, 0.2f}, {1.5f, 2, 1.5f});
        ball = Shape("Ball", PrimitiveMesh::Sphere, {2, 1, 0}, {0.2f, 0.3f, 0.9f}, {2, 2, 2});
        // The negative x scale reverses the winding of the triangles, so a merge that ignored it
        // would show the cone inside out.
        Shape("Mirrored", PrimitiveMesh::Cone, {0, 0.5f, -1}, {0.2f, 0.8f, 0.3f}, {-1, 1, 1});
        auto* turned = Shape("Turned", PrimitiveMesh::RoundedBox, {0.5f, 0.4f, 2.5f}, {0.95f, 0.8f, 0.1f}, {1, 0.8f, 1});
        turned->transform()->SetEulerAngles({0, 35, 10});
        Shape("Glass", PrimitiveMesh::Sphere, {-0.8f, 0.6f, -2}, {0.7f, 0.9f, 1.0f, 0.5f});
    }
    void TearDown() override {
        // The cases set the shadow size globally, so it must not stay for other tests.
        engine::QualitySettings::Reset();
        OffscreenWorld::TearDown();
    }

    engine::RenderSystem& system() { return world.Service<engine::RenderSystem>(); }

    /// One frame of the game, then the screen as it is drawn.
    engine::Image Frame() {
        engine::FrameLoop::Step(1.0f / 60);
        return Capture();
    }

public:
    // Public because the cases' lambdas reach these through a StaticBatchRender reference. A test
    // body is in a derived class, which may not use protected members through a reference to its
    // base.
    engine::MeshRenderer* box = nullptr;
    engine::MeshRenderer* ball = nullptr;
};

/// Pixels where any channel differs by more than 8.
int Differing(const engine::Image& a, const engine::Image& b) {
    // Pictures of different sizes count as wholly different, which fails the limit below and keeps
    // the loop from reading past the smaller one.
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    // Four bytes to a pixel; the inner loop compares the first three and leaves alpha out.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                ++n;
                // One channel is enough, so a pixel is counted once.
                break;
            }
    return n;
}

TEST_F(StaticBatchRender, MergedStillDrawsShowTheSamePictureAsEachDrawnAloneAndFollowEveryChange) {
    struct Case {
        const char* name;
        int shadows; // shadow map size, 0: none
        // Null leaves the room as it is.
        std::function<void(StaticBatchRender&)> change; // after the room has been merged
    };
    const Case cases[] = {
        {"a still room", 2048, nullptr},
        {"a still room without shadows", 0, nullptr},
        {"a box moved", 2048, [](StaticBatchRender& t) { t.box->transform()->SetPosition({-1.0f, 1, -0.5f}); }},
        {"a ball recoloured", 0, [](StaticBatchRender& t) { t.ball->material()->SetColor({1, 0.5f, 0}); }},
        {"a box hidden", 2048, [](StaticBatchRender& t) { t.box->gameObject()->SetActive(false); }},
        {"a ball grown", 0, [](StaticBatchRender& t) { t.ball->transform()->SetLocalScale({3, 3, 3}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::QualitySettings::SetShadowResolution(c.shadows);
        // Switched on for every case, since the one before ended with it off.
        system().staticBatching = true;
        // Shapes have to stay still for SettleFrames before they are merged; ten more frames leave
        // some room.
        for (int i = 0; i < engine::StaticBatch::SettleFrames + 10; ++i) Frame();
        ASSERT_GE(system().stats.merged, 4); // everything but the see-through glass
        // Taken before the change, for comparison with the same still room drawn without batching.
        const int drawnMerged = system().stats.drawn;
        if (c.change) {
            c.change(*this);
            Frame(); // the frame the change is seen
        }
        const engine::Image merged = Frame();
        system().staticBatching = false;
        const engine::Image alone = Frame();
        if (!c.change) {
            EXPECT_LT(drawnMerged, system().stats.drawn); // still shapes sharing a cell drawn as one
        }
        const int differing = Differing(merged, alone);
        // 480 × 270 / 500 allows 259 pixels to differ.
        EXPECT_LE(differing, merged.width * merged.height / 500) << differing << " pixels differ";
        // HasFailure looks at the whole test so far, so once one case has failed the later ones
        // keep their pictures as well.
        if (HasFailure()) {
            std::string error;
            merged.WritePng(rendertest::Keep(std::string("static-batch-merged-") + c.name + ".png"), error);
            alone.WritePng(rendertest::Keep(std::string("static-batch-alone-") + c.name + ".png"), error);
        }
        // Put back what the case changed, for the next one.
        box->gameObject()->SetActive(true);
        // These repeat the values in SetUp and have to be changed together with them.
        box->transform()->SetPosition({-2.5f, 1, 1});
        ball->material()->SetColor({0.2f, 0.3f, 0.9f});
        ball->transform()->SetLocalScale({2, 2, 2});
    }
}

} // namespace
