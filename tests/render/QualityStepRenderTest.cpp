/*
 * Draws one busy scene at the quality steps and checks that the later steps still show the same
 * things in the same places as the first. Draw applies a step, renders the whole screen into an
 * offscreen target of that step's size, reads the pixels back and returns to the first step.
 * BlockMean then averages matching parts of the screen, so pictures of different sizes can be
 * compared block by block. The first step's picture is the reference for the rest.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/QualitySettings.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/render/BusyUi.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::QualitySettings;

constexpr int Width = 480, Height = 270, Block = 10;

/// The house camera over a few boxes, under the busy canvas.
class QualityStepRender : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        // GTEST_SKIP and FAIL return only from the base SetUp, so without this check the scene
        // would still be built when there is no device.
        if (IsSkipped() || HasFatalFailure()) return;
        HouseCamera()->backgroundColor = {0.1f, 0.6f, 0.2f, 1.0f};
        Shape("Floor", PrimitiveMesh::Box, {0, -0.5f, 0}, {0.8f, 0.7f, 0.5f, 1}, {12, 1, 8});
        Shape("Box", PrimitiveMesh::Box, {-2.5f, 1, 1}, {0.9f, 0.2f, 0.2f, 1}, {1.5f, 2, 1.5f});
        Shape("Ball", PrimitiveMesh::Sphere, {2, 1, 0}, {0.2f, 0.3f, 0.9f, 1}, {2, 2, 2});
        busy = std::make_unique<rendertest::BusyUi>();
    }
    void TearDown() override {
        // The canvas goes first, while the base class still has its device set.
        busy.reset();
        OffscreenWorld::TearDown();
    }

    /// The screen drawn as the window draws it at `step`.
    engine::Image Draw(const QualitySettings::FrameStep& step) {
        auto& system = world.Service<engine::RenderSystem>();
        system.ApplyStep(step);
        // Only the target shrinks with the step. RenderScreen still gets Width and Height as the
        // screen's size, which is what keeps the layout the same.
        const int pw = engine::RenderSystem::Scaled(Width, step.scale), ph = engine::RenderSystem::Scaled(Height, step.scale);
        std::string error;
        const engine::RenderTargetHandle target = device->CreateRenderTarget(pw, ph, step.samples, error);
        // ASSERT_TRUE cannot be used here, because Draw returns a value.
        EXPECT_TRUE(target) << error;
        engine::Image image;
        system.RenderScreen(device, target, Width, Height, pw, ph);
        EXPECT_TRUE(device->ReadPixels(target, image));
        device->DestroyRenderTarget(target);
        system.ApplyStep(QualitySettings::frameSteps().front());
        return image;
    }

    std::unique_ptr<rendertest::BusyUi> busy;
};

/// The mean colour of the screen's block (bx, by), `Block` screen pixels a
/// side, in a picture of any size over the whole screen.
Color BlockMean(const engine::Image& image, int bx, int by) {
    const float sx = static_cast<float>(image.width) / Width, sy = static_cast<float>(image.height) / Height;
    // Both edges use the same formula, so one block ends where the next begins. In a picture 240
    // wide sx is 0.5, and block 3 covers x 15 up to but not including 20.
    const int x0 = static_cast<int>(std::floor(bx * Block * sx)), x1 = static_cast<int>(std::floor((bx + 1) * Block * sx));
    const int y0 = static_cast<int>(std::floor(by * Block * sy)), y1 = static_cast<int>(std::floor((by + 1) * Block * sy));
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba8 p = image.Pixel(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            ++n;
        }
    // A picture too small to have a pixel in this block gives a default colour instead of a
    // division by zero.
    return n ? Color{r / n / 255.0f, g / n / 255.0f, b / n / 255.0f, 1.0f} : Color{};
}

TEST_F(QualityStepRender, EveryStepPutsTheSameThingsInTheSamePlaces) {
    const auto& steps = QualitySettings::frameSteps();
    const engine::Image best = Draw(steps.front());
    std::string error;
    EXPECT_TRUE(best.WritePng(rendertest::Keep("QualityFull.png"), error)) << error;
    // 48 × 27 = 1296 blocks, so the limit of one in a hundred below lets 12 differ.
    const int blocks = (Width / Block) * (Height / Block);
    for (std::size_t k = 1; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].name);
        const engine::Image picture = Draw(steps[k]);
        // Drawn smaller where the step says so, and laid out as the best picture.
        EXPECT_EQ(picture.width, engine::RenderSystem::Scaled(Width, steps[k].scale));
        EXPECT_EQ(picture.height, engine::RenderSystem::Scaled(Height, steps[k].scale));
        EXPECT_TRUE(picture.WritePng(rendertest::Keep(std::string("Quality-") + steps[k].name + ".png"), error)) << error;
        int apart = 0;
        for (int by = 0; by < Height / Block; ++by)
            for (int bx = 0; bx < Width / Block; ++bx) {
                const Color a = BlockMean(best, bx, by), b = BlockMean(picture, bx, by);
                const float d = std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
                // The channel that differs most decides: 0.1 is about 25 of 255 levels.
                if (d > 0.1f) ++apart;
            }
        // Edges blur a little at a lower resolution; a thing moved or lost changes whole blocks.
        EXPECT_LE(apart, blocks / 100) << apart << " of " << blocks << " blocks differ";
    }
}

} // namespace
