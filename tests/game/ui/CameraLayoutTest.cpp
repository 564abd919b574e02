/*
 * Checks how cameras, screen edges and pinned objects follow the shape of the screen. A test sets
 * the display size, adds components inside a batch and reads the results, then may resize the
 * display and run frames to see them adapt. The first orthographic camera publishes the edges as
 * static values, which pinned objects then read, so a camera has to exist before them and the
 * edges must be reset between tests. The last test covers the screen alone and its letterboxing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameLoop.h"
#include "game/ui/CameraController2D.h"
#include "game/ui/CameraFieldOfView.h"
#include "game/ui/LocateInEdge2D.h"

namespace {

using engine::GameObject;
using engine::Screen;

/// A scene with nothing but what a test adds, and the screen and the edges
/// put back afterwards.
class CameraLayout : public ::testing::Test {
protected:
    CameraLayout() { world.SetActiveScene(world.CreateScene("Test")); }
    // The edges are static and are computed once, so values from an earlier test would otherwise
    // be taken as current.
    void SetUp() override { CameraController2D::ResetEdges(); }
    void TearDown() override {
        Screen::Reset();
        CameraController2D::ResetEdges();
    }

    /// A camera with its controller, the screen set first as a device would.
    CameraController2D* MakeCamera(int w, int h, bool orthographic) {
        Screen::SetDisplay(w, h);
        // The batch holds the new components back until their fields are set. The callers read the
        // camera without running a frame, so the controller has to have applied itself by
        // EndBatch.
        world.BeginBatch();
        GameObject* go = GameObject::Create("Camera");
        engine::Camera* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->isMainCamera = true;
        auto* controller = go->AddComponent<CameraController2D>();
        controller->CameraPosition_Phone = {0, 5, -9.7f};
        controller->CameraRotation_Phone = {22, 0, 0};
        controller->CameraPosition_Tablet = {0, 6, -12.5f};
        controller->CameraRotation_Tablet = {20, 0, 0};
        world.EndBatch();
        return controller;
    }

    engine::World world;
};

TEST_F(CameraLayout, OrthographicCamerasSizeForTheShapeAndPublishTheEdges) {
    struct Case {
        int w, h;
        bool phone;
        float size, pixelWidth, rightX;
    };
    // The size is half the height in world units, with 100 pixels to the unit. For 1920x1080 the
    // height is 6.4 * 200 = 1280, the width 1280 * 16 / 9 = 2275.6, and the right edge lies at
    // half of that, 11.378 units. For 4:3 it is 7.68 * 200 = 1536, then 2048 and 10.24.
    const Case cases[] = {
        {1920, 1080, true, 6.4f, 2275.6f, 11.378f},  // 16:9
        {2048, 1536, false, 7.68f, 2048.0f, 10.24f}, // 4:3
        {1440, 1080, false, 7.68f, 2048.0f, 10.24f},
        {2520, 1080, true, 6.4f, 2986.7f, 14.933f},  // 21:9
        {1620, 1080, true, 6.4f, 1920.0f, 9.6f},     // exactly 2/3 is still phone-like
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Without this the edges from the previous case would be kept, as they are published once.
        CameraController2D::ResetEdges();
        CameraController2D* controller = MakeCamera(c.w, c.h, true);
        const engine::Camera* camera = controller->gameObject()->GetComponent<engine::Camera>();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
        EXPECT_EQ(CameraController2D::IsPhone, c.phone);
        EXPECT_NEAR(CameraController2D::PixelWidth, c.pixelWidth, 0.1f);
        EXPECT_NEAR(CameraController2D::PixelHeight, c.size * 200, 1e-3f);
        EXPECT_NEAR(CameraController2D::Right.x, c.rightX, 1e-3f);
        EXPECT_NEAR(CameraController2D::Left.x, -c.rightX, 1e-3f);
        EXPECT_NEAR(CameraController2D::Top.y, c.size, 1e-4f);
        EXPECT_NEAR(CameraController2D::Bottom.y, -c.size, 1e-4f);
        EXPECT_NEAR(CameraController2D::TopLeft.x, -c.rightX, 1e-3f);
        EXPECT_NEAR(CameraController2D::TopLeft.y, c.size, 1e-4f);
        EXPECT_NEAR(CameraController2D::BottomRight.x, c.rightX, 1e-3f);
        EXPECT_NEAR(CameraController2D::BottomRight.y, -c.size, 1e-4f);
        GameObject::Destroy(controller->gameObject());
        // Lets the destroyed camera go before the next case makes its own.
        engine::FrameLoop::Run(1);
    }
}

TEST_F(CameraLayout, TheEdgesComeOnceFromTheFirstOrthographicCameraUntilTheScreenChanges) {
    MakeCamera(1920, 1080, true);
    // A second camera at the same size (even another kind) leaves them alone.
    CameraController2D* second = MakeCamera(1920, 1080, false);
    second->gameObject()->GetComponent<engine::Camera>()->orthographic = true;
    // Were this camera to publish, the width would be 2 * 200 * 16 / 9, about 711, so an unchanged
    // 2275.6 shows that it did not.
    second->gameObject()->GetComponent<engine::Camera>()->orthographicSize = 2;
    engine::FrameLoop::Run(1);
    EXPECT_NEAR(CameraController2D::PixelWidth, 2275.6f, 0.1f);

    // A window resized to 4:3: the cameras follow, the edges are redone once.
    Screen::SetDisplay(1440, 1080);
    engine::FrameLoop::Run(1);
    EXPECT_NEAR(CameraController2D::PixelWidth, 2048.0f, 0.1f);
    EXPECT_NEAR(CameraController2D::Top.y, 7.68f, 1e-4f);
    EXPECT_FALSE(CameraController2D::IsPhone);
}

TEST_F(CameraLayout, PerspectiveCamerasTakeThePoseOfTheShapeAndLeaveIsPhone) {
    CameraController2D* phone = MakeCamera(1920, 1080, false);
    EXPECT_NEAR(phone->transform()->localPosition().z, -9.7f, 1e-4f);
    EXPECT_NEAR(phone->transform()->localEulerAngles().x, 22, 1e-3f);
    // The screen is phone-shaped and the phone pose was used, yet the static flag keeps its reset
    // value: a perspective camera publishes neither the flag nor the edges.
    EXPECT_FALSE(CameraController2D::IsPhone);
    EXPECT_EQ(CameraController2D::PixelWidth, 0);

    CameraController2D* tablet = MakeCamera(2048, 1536, false);
    EXPECT_NEAR(tablet->transform()->localPosition().y, 6, 1e-4f);
    EXPECT_NEAR(tablet->transform()->localEulerAngles().x, 20, 1e-3f);

    // Resized while the rooms have moved the camera: the new pose keeps its x.
    phone->transform()->SetLocalPosition({19, 5, -9.7f});
    Screen::SetDisplay(1440, 1080);
    engine::FrameLoop::Run(1);
    EXPECT_NEAR(phone->transform()->localPosition().x, 19, 1e-4f);
    EXPECT_NEAR(phone->transform()->localPosition().z, -12.5f, 1e-4f);
}

// Upright, the squarer screen is the one whose height / width is below 1.5.
TEST_F(CameraLayout, TheShapeThresholdDependsOnTheOrientation) {
    struct Case {
        float w, h;
        bool landscape, tablet;
    };
    // The shape is judged by height / width. In landscape 1440x1080 gives 0.75 and is tablet-like,
    // while 1920x1080 gives 0.56 and is not. In portrait 1000x1400 gives 1.4 and is tablet-like,
    // and 1000x1600 gives 1.6 and is not. An empty size of 0x0 counts as not tablet-like.
    for (const Case c : {Case{1920, 1080, true, false}, Case{2340, 1080, true, false}, Case{1440, 1080, true, true},
                         Case{1080, 1920, false, false}, Case{1536, 2048, false, true}, Case{1000, 1600, false, false},
                         Case{1000, 1400, false, true},
                         Case{0, 0, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.landscape ? " landscape" : " portrait"));
        EXPECT_EQ(CameraController2D::IsTabletLike(c.w, c.h, c.landscape), c.tablet);
    }
}

TEST_F(CameraLayout, LocateInEdge2DPinsToAnEdgeOrACornerAndAgainAfterAResize) {
    MakeCamera(1920, 1080, true);
    world.BeginBatch();
    GameObject* go = GameObject::Create("Pinned");
    go->transform()->SetLocalPosition({3, 2, 7});
    auto* corner = go->AddComponent<LocateInEdge2D>();
    // Each entry adds its distance to the edge's coordinate, so negative values move inwards from
    // the right and the top. Here x becomes 11.378 - 1 = 10.378 and y becomes 6.4 - 0.5 = 5.9,
    // while z keeps its 7.
    corner->AdjustProperties = {{Edges::Right, -1}, {Edges::Top, -0.5f}};
    GameObject* other = GameObject::Create("Left");
    other->transform()->SetLocalPosition({3, 2, 7});
    auto* left = other->AddComponent<LocateInEdge2D>();
    left->AdjustProperties = {{Edges::Left, 0.25f}};
    world.EndBatch();
    engine::FrameLoop::Run(1);

    EXPECT_NEAR(go->transform()->localPosition().x, 11.378f - 1, 1e-3f);
    EXPECT_NEAR(go->transform()->localPosition().y, 6.4f - 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 7);
    EXPECT_FLOAT_EQ(corner->rightDistance, -1);
    EXPECT_FLOAT_EQ(corner->topDistance, -0.5f);
    // No Bottom entry was given, and the getter yields the bottom edge's own y, not the gap of
    // 12.3 between that edge and the object.
    EXPECT_NEAR(corner->GetBottomDistance(), -6.4f, 1e-4f);
    // One edge moves x only.
    EXPECT_NEAR(other->transform()->localPosition().x, -11.378f + 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 2);

    Screen::SetDisplay(1440, 1080);
    // Two frames, because the camera has to redo the edges before the objects can be pinned to
    // them.
    engine::FrameLoop::Run(2);
    EXPECT_NEAR(go->transform()->localPosition().x, 10.24f - 1, 1e-3f);
    EXPECT_NEAR(go->transform()->localPosition().y, 7.68f - 0.5f, 1e-4f);
}

TEST_F(CameraLayout, CameraFieldOfViewNarrowsOnlyAboveTheRatio) {
    struct Case {
        int w, h;
        float fov;
    };
    // The limit itself is not above the ratio: at exactly 2.0 the view stays at 60, and at 2.1 it
    // becomes 35.
    for (const Case c : {Case{2268, 1080, 35}, Case{2160, 1080, 60}, Case{1920, 1080, 60}}) { // 2.1, 2.0, 16:9
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Screen::SetDisplay(c.w, c.h);
        world.BeginBatch();
        GameObject* go = GameObject::Create("Main Camera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->isMainCamera = true;
        camera->fieldOfView = 60;
        go->AddComponent<CameraFieldOfView>();
        world.EndBatch();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov);
        GameObject::Destroy(go);
        engine::FrameLoop::Run(1);
    }
}

TEST_F(CameraLayout, CameraFieldOfViewGivesTheOwnViewBackWhenTheWindowNarrows) {
    Screen::SetDisplay(2520, 1080);
    world.BeginBatch();
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    // Differs from the 60 used above, so getting 40 back shows that the camera's own value was
    // remembered. It is set before the component is added, which narrows the view by the end of
    // the batch.
    camera->fieldOfView = 40;
    go->AddComponent<CameraFieldOfView>();
    world.EndBatch();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
    Screen::SetDisplay(1920, 1080);
    engine::FrameLoop::Run(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST(ScreenDisplay, APortraitDisplayLetterboxesTheLandscapeScreen) {
    struct Case {
        int dw, dh, w, h;
        bool letterboxed;
    };
    // A display taller than wide keeps its width and gets a 16:9 height, rounded: 1080 * 9 / 16 =
    // 607.5 becomes 608, and 600 * 9 / 16 = 337.5 becomes 338. A square display is left as it is.
    for (const Case c : {Case{1920, 1080, 1920, 1080, false}, Case{1440, 1080, 1440, 1080, false},
                         Case{2520, 1080, 2520, 1080, false}, Case{1080, 1080, 1080, 1080, false},
                         Case{1080, 2340, 1080, 608, true}, Case{600, 1000, 600, 338, true}}) {
        SCOPED_TRACE(::testing::Message() << c.dw << "x" << c.dh);
        const int before = Screen::sizeVersion;
        Screen::SetDisplay(c.dw, c.dh);
        EXPECT_EQ(Screen::width, c.w);
        EXPECT_EQ(Screen::height, c.h);
        EXPECT_EQ(Screen::Letterboxed(), c.letterboxed);
        Screen::SetDisplay(c.dw, c.dh); // the same size again is no change
        // At most one step, as the first call may itself find the size already set. Two steps
        // would mean that the repeated call counted as a change.
        EXPECT_LE(Screen::sizeVersion, before + 1);
    }
    // A screen set on its own, with no display to match, is never letterboxed.
    Screen::width = 480;
    Screen::height = 270;
    EXPECT_FALSE(Screen::Letterboxed());
    // This test has no fixture to put the screen back, so it does so itself.
    Screen::Reset();
}

} // namespace
