#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/UiRenderer.h"
#include "tests/render/BusyUi.h"
#include "tests/render/RenderFixture.h"

namespace {

class UiBatching : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        HouseCamera()->backgroundColor = {0.1f, 0.6f, 0.2f, 1.0f};
    }
};

TEST_F(UiBatching, ABusyFrameDrawsTheSamePictureInAFewDraws) {
    rendertest::BusyUi busy;
    auto& overlay = engine::UiRenderer::Current();
    // Batched first: the first frame also lays the texts out and grows the font's atlas.
    const engine::Image batched = Capture("UiBatched.png");
    const int batchedDraws = overlay.stats.drawn;
    overlay.batching = false;
    const engine::Image each = Capture("UiDrawnEach.png");
    const int eachDraws = overlay.stats.drawn;
    overlay.batching = true;

    ASSERT_EQ(each.width, batched.width);
    ASSERT_EQ(each.height, batched.height);
    int differing = 0, worst = 0;
    for (int y = 0; y < each.height; ++y)
        for (int x = 0; x < each.width; ++x) {
            const engine::Rgba8 a = each.Pixel(x, y), b = batched.Pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > 2) ++differing;
        }
    // The same drawing order, clips and colours: at most a stray edge pixel apart.
    EXPECT_LE(differing, each.width * each.height / 1000) << "worst channel difference " << worst;
    // Shapes join whatever picture is bound; a batch ends only where the
    // picture (font, checkers) or the clip changes: five here.
    EXPECT_GE(eachDraws, 50);
    EXPECT_LE(batchedDraws, 6);
}

TEST_F(UiBatching, ClippedContentStaysInsideItsViewWhenBatched) {
    rendertest::BusyUi busy;
    const engine::Image picture = Capture();
    // Left of the view (x < 40), at the height of its content (y 110–170
    // from the bottom), only the world and the shapes behind show: none of
    // the content's blue-to-purple items scrolled out to the left.
    const engine::Image without = [&] {
        for (engine::Transform* child : busy.canvas->transform()->children())
            if (child->gameObject()->GetComponent<engine::ui::ScrollRect>()) child->gameObject()->SetActive(false);
        return Capture();
    }();
    int differing = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 0; x < 38; ++x) {
            const engine::Rgba8 a = picture.Pixel(x, y), b = without.Pixel(x, y);
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
