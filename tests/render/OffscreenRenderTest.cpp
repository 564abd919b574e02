/*
 * Draws small scenes without a window and judges them by single pixels. A test places a camera and
 * some objects, captures, projects a world point through that same camera and sorts the pixel
 * there into a rough hue. This covers layers, culling masks, mirrored scale, sprite outlines,
 * render textures and screenshots written to disk. Tests that loop over cases share one scene, so
 * each pass destroys what it made before the next begins.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;
using engine::Image;
using engine::PrimitiveMesh;
using engine::Rgba8;
using engine::Vector3;

/// Pictures the tests keep for a person to look at, in the build tree.
enum class Hue { Red, Green, Blue, White, Other };

/// Which colour dominates, loosely: lighting shades every surface.
Hue HueOf(Rgba8 p) {
    const int r = p.r, g = p.g, b = p.b;
    // White needs all three channels above 200. The other hues need a lead over both rivals, so
    // greys and mixed colours end up as Other.
    if (r > 200 && g > 200 && b > 200) return Hue::White;
    if (r > g + 60 && r > b + 60) return Hue::Red;
    if (g > r + 60 && g > b + 60) return Hue::Green;
    // Blue needs a lead of only 30 over green: (60, 120, 160) is Blue although green is just 40
    // behind.
    if (b > r + 60 && b > g + 30) return Hue::Blue;
    return Hue::Other;
}

std::string Describe(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

class RenderOffscreen : public rendertest::OffscreenWorld {
protected:

    // The camera must stand as it did for the capture, and the screen size must be unchanged, or
    // the point lands on another pixel.
    static Rgba8 At(const Image& image, const engine::Camera& camera, const Vector3& world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        return image.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

};

TEST_F(RenderOffscreen, TheTestSceneShowsTheRedBoxInFrontOfTheBlueWall) {
    engine::Json doc;
    ASSERT_TRUE(engine::SceneLoader::ReadJsonFile(engine::Application::dataPath() + "/scenes/RenderTest.scene.json", doc));
    ASSERT_TRUE(engine::SceneLoader::LoadInto(scene, doc, "RenderTest.scene.json"));
    engine::Screen::width = 960;
    engine::Screen::height = 540;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Image image = Capture("RenderTest.png");
    ASSERT_EQ(image.width, 960);
    // The box is taken by position in the scene file, as the sixth root, so reordering the roots
    // there changes what is sampled.
    const Vector3 box = scene->GetRootGameObjects().at(5)->transform()->position();
    const Rgba8 centre = At(image, *camera, box);
    EXPECT_EQ(HueOf(centre), Hue::Red) << Describe(centre);
    const Rgba8 beside = At(image, *camera, {2.4f, 2.0f, 2.85f});
    EXPECT_EQ(HueOf(beside), Hue::Blue) << Describe(beside);
    // Floor at the bottom, wall above: two different surfaces meet at the horizon.
    const Rgba8 floor = At(image, *camera, {-6, 0, -2}), wall = At(image, *camera, {-6, 4, 7.75f});
    // Only the blue channel is compared: the blue wall and the floor must differ by more than 20
    // of 255 levels.
    EXPECT_GT(std::abs(int(floor.b) - int(wall.b)), 20) << Describe(floor) << " " << Describe(wall);
}

// The same picture twice: a red wall at z = -3 stands between the camera and a green sphere at the
// origin. On layer 0 the wall wins the pixel; on layer 31 the sphere shows although it is farther
// away.
TEST_F(RenderOffscreen, Layer31ShowsThroughANearerObjectOtherLayersDoNot) {
    struct Case {
        int layer;
        Hue seen;
    };
    for (const Case c : {Case{0, Hue::Red}, Case{31, Hue::Green}}) {
        engine::Camera* camera = HouseCamera();
        auto* wall = Shape("Occluder", PrimitiveMesh::Box, {0, 2, -3}, Color::red(), {4, 4, 0.2f});
        auto* held = Shape("Held", PrimitiveMesh::Sphere, {0, 2, 0}, Color(0.2f, 0.9f, 0.3f), Vector3::one(), c.layer);
        const Image image = Capture(c.layer == 31 ? "Layer31.png" : nullptr);
        const Rgba8 p = At(image, *camera, {0, 2, 0});
        EXPECT_EQ(HueOf(p), c.seen) << "layer " << c.layer << " " << Describe(p);
        // Destroyed at once, since a wall or camera left over from layer 0 would still be in the
        // scene for the layer 31 pass.
        for (engine::Object* o : {static_cast<engine::Object*>(wall->gameObject()), static_cast<engine::Object*>(held->gameObject()),
                                  static_cast<engine::Object*>(camera->gameObject())})
            engine::Object::DestroyImmediate(o);
    }
}

TEST_F(RenderOffscreen, TheCullingMaskHidesALayer) {
    struct Case {
        int mask;
        bool shown;
    };
    // A mask of -1 has every bit set. ~(1 << 8) clears bit 8 alone, which is the toy's layer.
    for (const Case c : {Case{-1, true}, Case{~(1 << 8), false}}) {
        engine::Camera* camera = HouseCamera();
        // A white background separates the two outcomes: where the toy is hidden, the pixel falls
        // through to White.
        camera->backgroundColor = Color::white();
        camera->cullingMask = c.mask;
        auto* toy = Shape("Toy", PrimitiveMesh::Box, {0, 1, 0}, Color::red(), {2, 2, 2}, 8);
        const Rgba8 p = At(Capture(), *camera, {0, 1, 0});
        EXPECT_EQ(HueOf(p), c.shown ? Hue::Red : Hue::White) << Describe(p);
        engine::Object::DestroyImmediate(toy->gameObject());
        engine::Object::DestroyImmediate(camera->gameObject());
    }
}

// A negative scale on one axis reverses the order in which the corners appear on screen. Culling
// that ignored this would take the front for the back and leave the white background.
TEST_F(RenderOffscreen, AMirroredQuadStillShowsItsFrontFace) {
    engine::Camera* camera = HouseCamera();
    camera->backgroundColor = Color::white();
    // A quad has no back faces behind it to hide a wrongly culled front.
    Shape("Mirrored", PrimitiveMesh::Quad, {0, 1, 0}, Color::red(), {-2, 2, 1});
    const Rgba8 p = At(Capture(), *camera, {0, 1, 0});
    EXPECT_EQ(HueOf(p), Hue::Red) << Describe(p);
}

TEST_F(RenderOffscreen, SpriteShapesCoverTheirShapeOnly) {
    struct Case {
        engine::SpriteShape shape;
        Vector3 local; // on the sprite's 2 × 2 quad
        bool covered;
    };
    // The quad spans -1 to 1 both ways. (0.85, 0.85) is 1.20 from the centre, outside a circle of
    // radius 1. With a corner radius of 0.5 the corner's arc is centred on (0.5, 0.5); (0.93,
    // 0.93) is 0.61 away from that and so uncovered, while (0.95, 0) lies on the straight part of
    // the side.
    const Case cases[] = {
        {engine::SpriteShape::Rectangle, {0.95f, 0.95f, 0}, true},
        {engine::SpriteShape::Circle, {0, 0, 0}, true},
        {engine::SpriteShape::Circle, {0, 0.9f, 0}, true},
        {engine::SpriteShape::Circle, {0.85f, 0.85f, 0}, false},
        {engine::SpriteShape::RoundedRectangle, {0.95f, 0, 0}, true},
        {engine::SpriteShape::RoundedRectangle, {0.93f, 0.93f, 0}, false},
    };
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("Camera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.5f;
        camera->backgroundColor = Color::white();
        go->transform()->SetPosition({0, 0, -5});
        auto* s = engine::GameObject::Create("Sticker")->AddComponent<engine::SpriteRenderer>();
        s->shape = c.shape;
        s->size = {2, 2};
        s->cornerRadius = 0.5f;
        s->color = Color(0.1f, 0.2f, 0.9f);
        // The sticker is left at the origin, unturned and unscaled, so its local point can be used
        // as a world point.
        const Rgba8 p = At(Capture(), *camera, c.local);
        EXPECT_EQ(HueOf(p), c.covered ? Hue::Blue : Hue::White)
            << engine::EnumName(c.shape) << " at " << c.local.x << "," << c.local.y << " " << Describe(p);
        engine::Object::DestroyImmediate(s->gameObject());
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(RenderOffscreen, ARenderTextureReadsBackItsCamerasClearColour) {
    engine::RenderTexture texture(128, 128);
    engine::Camera* camera = HouseCamera();
    camera->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    camera->targetTexture = &texture;
    Image image;
    EXPECT_FALSE(texture.ReadPixels(image)); // nothing drawn yet
    // One step of the frame loop draws the camera into its texture; before it, ReadPixels has
    // nothing to give and returns false.
    engine::FrameLoop::Step(1.0f / 60.0f);
    ASSERT_TRUE(texture.ReadPixels(image));
    ASSERT_EQ(image.width, 128);
    ASSERT_EQ(image.height, 128);
    int off = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Rgba8 p = image.Pixel(x, y);
            // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. One level of rounding is allowed, but
            // alpha must be exactly 255.
            if (std::abs(p.r - 51) > 1 || std::abs(p.g - 102) > 1 || std::abs(p.b - 153) > 1 || p.a != 255) ++off;
        }
    // Counted first and checked once, so a wrong clear colour gives one failure instead of 16384.
    EXPECT_EQ(off, 0);
}

TEST_F(RenderOffscreen, ScreenshotWritesAPngOfTheScreensSizeTheRightWayUp) {
    engine::Screen::width = 320;
    engine::Screen::height = 200;
    engine::Camera* camera = HouseCamera();
    camera->backgroundColor = Color::white();
    // A red box high up and a blue one low down: a flipped picture swaps them.
    Shape("High", PrimitiveMesh::Box, {0, 4.5f, 0}, Color::red(), {2, 1, 1});
    Shape("Low", PrimitiveMesh::Box, {0, 0.5f, 0}, Color::blue(), {2, 1, 1});
    testsupport::TempDir dir;
    // The test does not create the "shots" folder, so the capture has to do so itself.
    const std::string file = dir / "shots/one.png";
    engine::LogCapture log;
    ASSERT_TRUE(engine::Screenshot::Capture(file));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    Image read;
    std::string error;
    ASSERT_TRUE(Image::ReadPng(file, read, error)) << error;
    EXPECT_EQ(read.width, 320);
    EXPECT_EQ(read.height, 200);
    EXPECT_EQ(HueOf(At(read, *camera, {0, 4.5f, 0})), Hue::Red);
    EXPECT_EQ(HueOf(At(read, *camera, {0, 0.5f, 0})), Hue::Blue);
    // If picture and projection were both upside down, the two hue checks would still pass. This
    // pins the projection: higher in the world means a larger y.
    EXPECT_TRUE(camera->WorldToScreenPoint({0, 4.5f, 0}).y > camera->WorldToScreenPoint({0, 0.5f, 0}).y);
}

using RenderScreenshot = rendertest::RenderWorld;

TEST_F(RenderScreenshot, FailsClearlyWithoutAGLContext) {
    // The switch is shared by the whole program, so it is set back right after the capture.
    // Nothing in between may leave the test early, or later tests would run with offscreen drawing
    // off.
    engine::Graphics::SetOffscreenAllowed(false);
    HouseCamera();
    testsupport::TempDir dir;
    const std::string file = dir / "none.png";
    engine::LogCapture log;
    EXPECT_FALSE(engine::Screenshot::Capture(file));
    engine::Graphics::SetOffscreenAllowed(true);
    // The message has to name the file, and the next check makes sure that no empty or partial
    // picture is left behind.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Screenshot " + file + ": "));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RenderOffscreen, AnUnwritableScreenshotFileIsAnError) {
    HouseCamera();
    testsupport::TempDir dir;
    // A plain file stands where the path below needs a folder, so writing must fail whatever
    // rights the user has.
    testsupport::WriteFile(dir / "file", "x");
    engine::LogCapture log;
    EXPECT_FALSE(engine::Screenshot::Capture(dir / "file/inside.png"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));
}

} // namespace
