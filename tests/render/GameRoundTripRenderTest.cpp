#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

namespace {

/// The mean brightness (0-255) of the picture's lowest rows: the menu's lawn.
double LawnBrightness(const engine::Image& image) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < image.height / 8; ++y)
        for (int x = 0; x < image.width; x += 4) {
            const engine::Rgba8 p = image.Pixel(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// A room sets its own light; coming home, the menu must look as it did at
// first (the kitchen's light once stayed behind and the menu came back brighter).
TEST(GameRoundTrip, TheMenuLooksTheSameAfterAVisitToARoom) {
    testsupport::TempDir dir;
    const std::string steps = R"([
      {"wait": 5.3},
      {"tap": "DontDestroyOnLoad:/AdsOverlay/FullScreen/Close"},
      {"wait": 5.0},
      {"screenshot": ")" + dir / "before.png" + R"("},
      {"tap": "Menu:/World/Rooms/Room1"},
      {"wait": 7.0},
      {"tap": "PlayScene:/HUD/HomeButton"},
      {"wait": 5.0},
      {"screenshot": ")" + dir / "after.png" + R"("}
    ])";
    ASSERT_TRUE(testsupport::RunSteps(dir, PLAYHOUSE_BINARY_DIR, "", steps)) << testsupport::ReadFile(dir / "run.log");
    engine::Image before, after;
    std::string error;
    ASSERT_TRUE(engine::Image::ReadPng(dir / "before.png", before, error)) << error;
    ASSERT_TRUE(engine::Image::ReadPng(dir / "after.png", after, error)) << error;
    const double b = LawnBrightness(before), a = LawnBrightness(after);
    EXPECT_GT(b, 40); // a lit lawn, not a black picture
    EXPECT_NEAR(a / b, 1.0, 0.02) << "before " << b << ", after " << a;
}

} // namespace
