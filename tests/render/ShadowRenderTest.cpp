/*
 * Checks that shadows darken the floor where they should, and that turning them off removes both
 * the darkening and the work. The fixture lights a pale floor with one sun; the tests add a
 * standing capsule and a ball on a layer of its own. One test compares the floor's brightness
 * under and beside each of them in captured pictures, the other counts shadow casters in the
 * render system's stats. Both switch shadows through the global QualitySettings, which TearDown
 * resets.
 */
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::QualitySettings;
using engine::Rgba8;
using engine::Vector3;

constexpr int HeldLayer = 31;

class RenderShadows : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        // Has to come after the base SetUp, which sets 480 × 270.
        engine::Screen::width = 960;
        engine::Screen::height = 540;
        camera = HouseCamera();
        sun = engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0}); // as the house's
        auto* light = sun->AddComponent<engine::Light>();
        light->color = {1.0f, 0.957f, 0.878f, 1.0f};
        light->intensity = 0.5f;
        // The top of the floor is at y = 0 (-0.05 plus half of 0.1), the height of the points
        // probed below.
        Shape("Floor", PrimitiveMesh::Box, {0, -0.05f, 0}, {0.92f, 0.86f, 0.74f}, {14, 0.1f, 10});
    }
    void TearDown() override {
        QualitySettings::Reset();
        OffscreenWorld::TearDown();
    }

    /// Brightness of the floor at a point, 0..765.
    static int Brightness(const engine::Image& image, const engine::Camera* cam, const Vector3& world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        const Rgba8 p = image.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        return p.r + p.g + p.b;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* sun = nullptr;
};

TEST_F(RenderShadows, TheFloorUnderAStandingCharacterAndUnderAHeldThingIsDarkerOnlyWithShadowsOn) {
    // A character standing (1.6 m tall), and a ball held up on the layer drawn over the room.
    Shape("Character", PrimitiveMesh::Capsule, {0, 0.8f, 0}, {0.95f, 0.55f, 0.45f}, {0.6f, 0.8f, 0.6f});
    Shape("Held", PrimitiveMesh::Sphere, {2.5f, 1.2f, -1.0f}, {0.3f, 0.6f, 0.9f}, {0.5f, 0.5f, 0.5f}, HeldLayer);
    // The character's shadow lies along the sun: the floor where the ray past its shoulders lands.
    const Vector3 dir = sun->transform()->forward();
    const Vector3 shoulder(0, 1.4f, 0);
    // Follows the sun's ray from the shoulder down to y = 0. With the sun pitched 50° down dir.y
    // is about -0.77, so the ray is about 1.83 m long and lands about 1.17 m from the feet.
    const Vector3 landing = shoulder + dir * (-shoulder.y / dir.y);
    // Level and at right angles to the sun's direction, so a step of 1 m along it leaves the
    // capsule's narrow shadow sideways, not along its length.
    const Vector3 across = Vector3(dir.z, 0, -dir.x).normalized();
    struct Case {
        const char* what;
        Vector3 under, beside; // 1 m apart on the floor
    } cases[] = {
        {"standing character", landing, landing - across},
        {"held ball, straight down", {2.5f, 0, -1.0f}, {3.5f, 0, -1.0f}},
    };
    struct Shot {
        int size;
        const char* keep;
        bool darker;
    };
    // Off comes between two sizes that are on, so the last shot also shows that shadows return
    // after having been off.
    for (const Shot shot : {Shot{2048, "Shadows.png", true}, Shot{0, "ShadowsOff.png", false}, Shot{1024, nullptr, true}}) {
        SCOPED_TRACE(shot.size);
        QualitySettings::SetShadowResolution(shot.size);
        const engine::Image image = Capture(shot.keep);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const int under = Brightness(image, camera, c.under), beside = Brightness(image, camera, c.beside);
            // Under must be at least about 15% darker: beside a floor of 600 it has to stay below
            // 510. With shadows off the sums may differ by 9, or 3 for each channel.
            if (shot.darker) EXPECT_LT(under, beside * 85 / 100) << under << " vs " << beside;
            else EXPECT_NEAR(under, beside, 9) << under << " vs " << beside;
        }
    }
}

TEST_F(RenderShadows, WithShadowsOffNothingIsDrawnForThem) {
    Shape("Character", PrimitiveMesh::Capsule, {0, 0.8f, 0}, {0.95f, 0.55f, 0.45f}, {0.6f, 0.8f, 0.6f});
    Shape("Held", PrimitiveMesh::Sphere, {2.5f, 1.2f, -1.0f}, {0.3f, 0.6f, 0.9f}, {0.5f, 0.5f, 0.5f}, HeldLayer);
    auto& system = world.Service<engine::RenderSystem>();
    QualitySettings::SetShadowResolution(2048);
    // Cleared before each capture, so that the count belongs to that capture alone.
    system.ResetStats();
    Capture();
    EXPECT_EQ(system.stats.shadowCasters, 3); // floor and character for the sun, the ball straight down
    QualitySettings::SetShadowResolution(0);
    system.ResetStats();
    Capture();
    EXPECT_EQ(system.stats.shadowCasters, 0);
}

} // namespace
