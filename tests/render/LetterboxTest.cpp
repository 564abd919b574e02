#include <gtest/gtest.h>

#include "engine/window/Letterbox.h"

namespace {

using engine::Letterbox;

TEST(WindowLetterbox, FitsTheScreenAndMapsWindowPointsToScreenPixels) {
    struct Case {
        int windowW, windowH;
        int x, y, w, h; // the picture in the window, from the top-left
        float wx, wy;   // a window point …
        float sx, sy;   // … and its screen pixel (bottom-left, y up)
    };
    const Case cases[] = {
        {1920, 1080, 0, 0, 1920, 1080, 0, 0, 0, 1080},      // the same size: only y turns over
        {1920, 1080, 0, 0, 1920, 1080, 1920, 1080, 1920, 0},
        {960, 540, 0, 0, 960, 540, 480, 270, 960, 540},     // half size, the centre
        {1000, 700, 0, 68, 1000, 563, 0, 68, 0, 1080},      // taller: bars above and below
        {1000, 700, 0, 68, 1000, 563, 1000, 631, 1920, 0},
        {1000, 700, 0, 68, 1000, 563, 500, 20, 960, 1172.1f}, // on the top bar: above the screen, not clamped
        {2560, 1080, 320, 0, 1920, 1080, 320, 0, 0, 1080},  // wider: bars at the sides
        {2560, 1080, 320, 0, 1920, 1080, 100, 540, -220, 540},
        {3840, 2160, 0, 0, 3840, 2160, 3840, 0, 1920, 1080}, // twice the size
        {800, 800, 0, 175, 800, 450, 400, 400, 960, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy);
        const Letterbox box = Letterbox::Fit(c.windowW, c.windowH, 1920, 1080);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.w);
        EXPECT_EQ(box.height, c.h);
        const engine::Vector2 s = box.ToScreen(c.wx, c.wy);
        EXPECT_NEAR(s.x, c.sx, 0.5f);
        EXPECT_NEAR(s.y, c.sy, 0.5f);
    }
}

TEST(WindowLetterbox, AnotherScreenSizeAndTheGlViewport) {
    // --set screen=1280x720 in a 1920 × 1200 window: bars of 60 above and below.
    const Letterbox box = Letterbox::Fit(1920, 1200, 1280, 720);
    EXPECT_EQ(box.y, 60);
    EXPECT_EQ(box.height, 1080);
    const engine::Vector2 s = box.ToScreen(960, 600);
    EXPECT_NEAR(s.x, 640, 1e-3f);
    EXPECT_NEAR(s.y, 360, 1e-3f);
    // GL counts rows from the bottom; an odd leftover puts the spare row in the bottom bar.
    const Letterbox odd = Letterbox::Fit(1000, 700, 1920, 1080);
    const engine::Viewport v = odd.viewport();
    EXPECT_EQ(v.y, 700 - 68 - 563);
    EXPECT_EQ(v.height, 563);
}

TEST(WindowLetterbox, AnEmptyWindowMapsNothing) {
    const Letterbox box = Letterbox::Fit(0, 0, 1920, 1080);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    const engine::Vector2 s = box.ToScreen(10, 10);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
}

} // namespace
