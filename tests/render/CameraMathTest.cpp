/*
 * Checks the camera's conversions between world, screen and viewport against each other, against
 * its own matrices and against cases with known answers. The parameterised tests run once per row
 * of a lens table: Make sets the global screen size and a camera from the row, Points spreads
 * samples over its viewport, and the test compares what comes back. The remaining tests use the
 * plain fixture for pixel size, the choice of main camera and the screen point of an object.
 * Screen size and main camera are global state, so each test sets up what it needs before it asks.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/input/ScreenPoint.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Camera;
using engine::Vector3;

// One row of the lens table. fovOrSize has two meanings, chosen by orthographic: the vertical
// field of view in degrees, or half the visible height in world units. rect is the viewport as
// fractions of the screen.
struct Lens {
    const char* name;
    bool orthographic;
    float fovOrSize;
    int width, height;
    engine::Rect rect;
};

// Full-screen rows have a viewport origin of 0, so they cannot show a forgotten offset; the rows
// with a partial rect do. On 1920 pixels the right half covers x 960 to 1920, and the last row
// covers x 320 to 960 and y 0 to 360 of 1280 × 720.
const Lens Lenses[] = {
    {"perspective 1920x1080", false, 60.0f, 1920, 1080, {0, 0, 1, 1}},
    {"perspective 800x600 wide lens", false, 90.0f, 800, 600, {0, 0, 1, 1}},
    {"perspective portrait", false, 40.0f, 720, 1280, {0, 0, 1, 1}},
    {"perspective right half", false, 60.0f, 1920, 1080, {0.5f, 0, 0.5f, 1}},
    {"orthographic 1920x1080", true, 5.0f, 1920, 1080, {0, 0, 1, 1}},
    {"orthographic 640x480", true, 2.5f, 640, 480, {0, 0, 1, 1}},
    {"orthographic bottom quarter", true, 4.0f, 1280, 720, {0.25f, 0, 0.5f, 0.5f}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Lens.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Lens& l, std::ostream* os) { *os << l.name; }

class RenderCameraMath : public rendertest::RenderWorld, public ::testing::WithParamInterface<Lens> {
protected:
    // The screen size is static, so a call for another lens changes it for cameras made earlier
    // too. Of field of view and orthographic size only the one the lens uses is written; the other
    // keeps the value HouseCamera gave it.
    Camera* Make(const Lens& lens) {
        engine::Screen::width = lens.width;
        engine::Screen::height = lens.height;
        Camera* c = HouseCamera();
        c->orthographic = lens.orthographic;
        if (lens.orthographic) c->orthographicSize = lens.fovOrSize;
        else c->fieldOfView = lens.fovOrSize;
        c->rect = lens.rect;
        return c;
    }
    /// Screen points spread over the camera's viewport, corners included.
    static std::vector<Vector3> Points(const Camera& c) {
        const engine::Rect r = c.pixelRect();
        std::vector<Vector3> out;
        // Gives 5 × 3 = 15 points. In the right-half lens, where r.x and r.width are both 960, fx
        // 0.25 gives x 1200. The depth stays 0 for the caller to fill in.
        for (float fx : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
            for (float fy : {0.0f, 0.4f, 1.0f}) out.push_back({r.x + fx * r.width, r.y + fy * r.height, 0.0f});
        return out;
    }
};

TEST_P(RenderCameraMath, ScreenToWorldAndBackIsTheSamePoint) {
    Camera* c = Make(GetParam());
    for (Vector3 s : Points(*c))
        for (float z : {0.5f, 7.0f, 60.0f}) {
            // The z of a screen point is its depth in front of the camera. Without one the way
            // back to the world is ambiguous, so each pixel is tried near, at middle distance and
            // far; s is a copy and may be changed.
            s.z = z;
            const Vector3 back = c->WorldToScreenPoint(c->ScreenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 0.02f) << s.x << "," << s.y << " z " << z;
            EXPECT_NEAR(back.y, s.y, 0.02f) << s.x << "," << s.y << " z " << z;
            // The tolerance grows with the depth, as float error does: 0.0005 at 0.5 but 0.06 at
            // 60.
            EXPECT_NEAR(back.z, z, 1e-3f * z);
        }
}

TEST_P(RenderCameraMath, EveryPointOfTheRayProjectsOntoItsScreenPoint) {
    Camera* c = Make(GetParam());
    for (const Vector3& s : Points(*c)) {
        const engine::Ray ray = c->ScreenPointToRay(s);
        // The ray is expected to start on the near plane, not at the camera's position.
        EXPECT_NEAR(c->WorldToScreenPoint(ray.origin).z, c->nearClipPlane, 1e-3f);
        for (float t : {0.0f, 3.0f, 25.0f}) {
            // Only x and y are compared. In perspective a ray off the axis is slanted, so the
            // distance t along it is not the depth.
            const Vector3 p = c->WorldToScreenPoint(ray.GetPoint(t));
            EXPECT_NEAR(p.x, s.x, 0.05f) << "t " << t;
            EXPECT_NEAR(p.y, s.y, 0.05f) << "t " << t;
        }
    }
}

TEST_P(RenderCameraMath, ScreenPointsAgreeWithTheMatricesTheRendererUses) {
    Camera* c = Make(GetParam());
    // The view matrix stands on the right because it is applied to the point first, then the
    // projection.
    const engine::Matrix4x4 vp = c->projectionMatrix() * c->worldToCameraMatrix();
    const engine::Rect r = c->pixelRect();
    for (const Vector3& point : {Vector3(0, 0.75f, 0), Vector3(-3, 2, 4), Vector3(1.5f, 0, -5)}) {
        const Vector3 ndc = vp.MultiplyPoint(point);
        const Vector3 s = c->WorldToScreenPoint(point);
        // Maps −1..1 to the viewport's pixels: ndc 0 becomes 0.5, the middle, which in the
        // right-half lens is 960 + 0.5 × 960 = 1440. This holds only if MultiplyPoint has divided
        // by w.
        EXPECT_NEAR(s.x, r.x + (ndc.x * 0.5f + 0.5f) * r.width, 0.02f);
        EXPECT_NEAR(s.y, r.y + (ndc.y * 0.5f + 0.5f) * r.height, 0.02f);
    }
}

TEST_P(RenderCameraMath, TheViewportCentreLooksStraightAhead) {
    Camera* c = Make(GetParam());
    const engine::Ray ray = c->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    EXPECT_LT(Vector3::Angle(ray.direction, c->transform()->forward()), 0.01f);
    const engine::Ray top = c->ViewportPointToRay({0.5f, 1.0f, 0.0f});
    // Orthographic rays are parallel, so the top edge differs by its origin, shifted by half the
    // visible height. Perspective rays fan out, so it differs by its angle: 30 degrees for a field
    // of view of 60.
    if (GetParam().orthographic) {
        EXPECT_LT(Vector3::Angle(top.direction, c->transform()->forward()), 0.01f);
        EXPECT_NEAR(Vector3::Distance(top.origin, ray.origin), c->orthographicSize, 1e-3f);
    } else {
        EXPECT_NEAR(Vector3::Angle(top.direction, c->transform()->forward()), c->fieldOfView / 2, 0.01f);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two lens names must not differ in punctuation alone. "perspective right half" becomes
// "perspective_right_half".
INSTANTIATE_TEST_SUITE_P(Lenses, RenderCameraMath, ::testing::ValuesIn(Lenses), [](const auto& p) {
    std::string n = p.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

using RenderCamera = rendertest::RenderWorld;

TEST_F(RenderCamera, TheHouseCameraSeesTheFloorBelowTheMiddleAndPointsBehindItNegative) {
    Camera* c = HouseCamera();
    // The floor straight ahead at the camera's foot lies below the middle of the screen.
    const Vector3 floor = c->WorldToScreenPoint({0, 0, 0});
    // 960 and 540 are the middle of a 1920 × 1080 screen, so this test depends on the fixture
    // starting with that size.
    EXPECT_NEAR(floor.x, 960.0f, 1e-3f);
    EXPECT_LT(floor.y, 540.0f);
    EXPECT_GT(floor.z, 0.0f);
    EXPECT_LT(c->WorldToScreenPoint({0, 5, -20}).z, 0.0f);
}

TEST_F(RenderCamera, PixelSizeFollowsTheScreenOrTheTargetTexture) {
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    Camera* c = HouseCamera();
    EXPECT_EQ(c->pixelWidth(), 1280);
    EXPECT_EQ(c->pixelHeight(), 720);
    engine::RenderTexture texture(128, 64);
    c->targetTexture = &texture;
    EXPECT_EQ(c->pixelWidth(), 128);
    EXPECT_EQ(c->pixelHeight(), 64);
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
    // A point on the view axis lands in the middle of the target: 64 of 128 pixels. Had the
    // screen's width still been used, it would be 640.
    EXPECT_NEAR(c->WorldToScreenPoint(c->transform()->position() + c->transform()->forward() * 3).x, 64.0f, 1e-3f);
}

TEST_F(RenderCamera, MainIsTheMarkedEnabledCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = HouseCamera();
    Camera* second = HouseCamera();
    EXPECT_EQ(Camera::main(), first);
    second->isMainCamera = true;
    EXPECT_EQ(Camera::main(), second);
    // A camera that is switched off loses its claim even when marked, so the choice falls back to
    // the first enabled one. Deactivating the whole object below counts in the same way.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The play scene's camera is drawn over the persistent scene's one; both are
// marked, and the play scene's drag, dock and bursts must use the one seen.
TEST_F(RenderCamera, OfTwoMarkedCamerasMainIsTheOneDrawnLast) {
    Camera* persistent = HouseCamera();
    Camera* played = HouseCamera();
    persistent->isMainCamera = played->isMainCamera = true;
    EXPECT_EQ(Camera::main(), persistent); // equal depth: the first
    played->depth = 1;
    EXPECT_EQ(Camera::main(), played);
    played->SetEnabled(false);
    EXPECT_EQ(Camera::main(), persistent);
}

TEST_F(RenderCamera, AnObjectsScreenPointIsTheMainCamerasProjection) {
    auto* ahead = engine::GameObject::Create("Ahead");
    ahead->transform()->SetPosition({1, 1, 2});
    auto* behind = engine::GameObject::Create("Behind");
    behind->transform()->SetPosition({0, 5, -15});
    Camera* c = HouseCamera();
    const auto seen = engine::ScreenPointOf(ahead);
    ASSERT_TRUE(seen.has_value());
    const Vector3 expected = c->WorldToScreenPoint({1, 1, 2});
    EXPECT_NEAR(seen->x, expected.x, 1e-3f);
    EXPECT_NEAR(seen->y, expected.y, 1e-3f);
    // Behind the camera the projection would still yield an x and y, but a meaningless one, so the
    // result is empty. The same is expected below when there is no main camera.
    EXPECT_FALSE(engine::ScreenPointOf(behind).has_value());
    c->SetEnabled(false);
    EXPECT_FALSE(engine::ScreenPointOf(ahead).has_value());
}

} // namespace
