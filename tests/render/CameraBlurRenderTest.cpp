#include "engine/render/CameraBlur.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Rgba8;
using rendertest::PixelNear;
using rendertest::PixelText;

const Color Sky{0.1f, 0.6f, 0.2f, 1.0f};

/// A flat red square in front of the house camera on a green background:
/// one sharp edge to blur.
class CameraBlurRender : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        camera = HouseCamera();
        camera->backgroundColor = Sky;
        auto* square = engine::GameObject::Create("Square");
        square->transform()->SetPosition(camera->transform()->position() + camera->transform()->forward() * 4.0f);
        auto* sprite = square->AddComponent<engine::SpriteRenderer>();
        sprite->color = Color::red();
        sprite->size = {2.0f, 2.0f};
        sprite->faceCamera = true;
        blur = camera->gameObject()->AddComponent<engine::CameraBlur>();
        blur->SetEnabled(false);
    }
    /// The first red pixel from the left along the middle row of a sharp picture.
    static int RedEdge(const engine::Image& image) {
        for (int x = 0; x < image.width; ++x)
            if (image.Pixel(x, image.height / 2).r > 200) return x;
        return -1;
    }

    engine::Camera* camera = nullptr;
    engine::CameraBlur* blur = nullptr;
};

TEST_F(CameraBlurRender, SwitchedOnItSoftensEdgesAndDimsAndOffItLeavesThePictureAlone) {
    const engine::Image sharp = Capture("BlurOff.png");
    const int edge = RedEdge(sharp);
    ASSERT_GT(edge, 20);
    const int mid = sharp.height / 2;
    const Rgba8 red = sharp.Pixel(sharp.width / 2, mid), far = sharp.Pixel(4, mid);
    ASSERT_TRUE(PixelNear(far, Sky)) << PixelText(far);

    blur->dim = 0.5f;
    blur->SetEnabled(true);
    const engine::Image soft = Capture("BlurOn.png");
    // Across the edge the colours run into each other.
    const Rgba8 outside = soft.Pixel(edge - 2, mid), inside = soft.Pixel(edge + 1, mid);
    EXPECT_GT(outside.r, far.r / 2 + 20) << PixelText(outside);
    EXPECT_LT(inside.r, red.r / 2 - 10) << PixelText(inside);
    // Away from the edge each colour stays, at half brightness.
    EXPECT_TRUE(PixelNear(soft.Pixel(4, mid), Sky * 0.5f, 8)) << PixelText(soft.Pixel(4, mid));
    EXPECT_TRUE(PixelNear(soft.Pixel(soft.width / 2, mid), Color(0.5f, 0, 0, 1), 8))
        << PixelText(soft.Pixel(soft.width / 2, mid));

    blur->SetEnabled(false);
    const engine::Image again = Capture();
    for (int x : {4, edge - 2, edge + 1, sharp.width / 2}) {
        const Rgba8 a = again.Pixel(x, mid), b = sharp.Pixel(x, mid);
        EXPECT_EQ(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0) << x;
    }
}

TEST_F(CameraBlurRender, NoDimKeepsTheBrightnessAndACameraRectIsBlurredInPlace) {
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half only
    blur->dim = 0.0f;
    blur->SetEnabled(true);
    const engine::Image image = Capture("BlurRightHalf.png");
    const int mid = image.height / 2;
    // Left of the camera nothing draws (black); inside it the sky is its own colour.
    EXPECT_TRUE(PixelNear(image.Pixel(image.width / 4, mid), Color::black())) << PixelText(image.Pixel(120, mid));
    EXPECT_TRUE(PixelNear(image.Pixel(image.width - 4, 4), Sky, 8)) << PixelText(image.Pixel(image.width - 4, 4));
}

} // namespace
