/*
 * Draws a burst of particles that stand still and counts the yellow pixels around the place where
 * its centre projects. Fireworks builds the system and runs one frame so that the burst exists;
 * YellowNear does the counting on a captured image. The first test compares the burst's place with
 * an empty one and with the picture after clearing, the second tries culling masks, a wall in
 * front and layer 31.
 */
#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/time/FrameLoop.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Vector3;

class ParticleRender : public rendertest::OffscreenWorld {
protected:

    /// Still, bright yellow dots in a small ball around `at`.
    engine::ParticleSystem* Fireworks(Vector3 at, int layer) {
        auto* go = engine::GameObject::Create("Sparkles");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        // Inactive while the component is added and set up, so that activating it further down
        // starts the system with these values and not with its defaults.
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // No steady emission: the 40 particles come from the burst at time 0 alone, which gives
        // the tests an exact count.
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        ps->startSize = 0.35f;
        ps->startColor = Color(1.0f, 0.9f, 0.2f);
        ps->shape.radius = 0.4f;
        ps->bursts = {{0.0f, 40}};
        go->SetActive(true);
        engine::FrameLoop::Run(1);
        return ps;
    }

    /// Pixels within `radius` of the point's projection that are yellow.
    static int YellowNear(const Image& image, const engine::Camera& camera, const Vector3& world, int radius = 24) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        int count = 0;
        // A square window, not a circle: radius 24 covers 49 * 49 = 2401 pixels.
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x) {
                const engine::Rgba8 p = image.Pixel(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y);
                // Yellow is strong red and green with little blue. White fails on blue, and the
                // blue wall and background fail on red.
                if (p.r > 150 && p.g > 120 && p.b < 110) ++count;
            }
        return count;
    }

};

TEST_F(ParticleRender, ABurstShowsAroundItsCentreAndNothingOnceCleared) {
    engine::Camera* camera = HouseCamera();
    camera->backgroundColor = Color(0.1f, 0.1f, 0.3f);
    const Vector3 centre{0, 2, 0};
    engine::ParticleSystem* ps = Fireworks(centre, 0);
    ASSERT_EQ(ps->particleCount(), 40);
    const int shown = YellowNear(Capture("Particles.png"), *camera, centre);
    EXPECT_GT(shown, 150);
    // Three units to the side at the same height, which shows that the count above comes from the
    // burst and not from the background.
    EXPECT_EQ(YellowNear(Capture(), *camera, {3, 2, 0}), 0) << "only near the burst";
    // Stop ends the emission, and Clear removes the particles still alive.
    ps->Stop();
    ps->Clear();
    EXPECT_EQ(YellowNear(Capture(), *camera, centre), 0);
}

TEST_F(ParticleRender, TheCullingMaskAndLayer31Apply) {
    struct Case {
        const char* name;
        int layer;
        int mask;
        bool behindWall;
        bool shown;
    };
    // The wall stands at z = -3, between the camera and the burst. The last two cases differ in
    // layer alone, so layer 31 is what brings the burst through.
    const Case cases[] = {{"hidden by the mask", 8, ~(1 << 8), false, false},
                          {"behind a wall", 0, -1, true, false},
                          {"layer 31 over the wall", 31, -1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Camera* camera = HouseCamera();
        camera->cullingMask = c.mask;
        const Vector3 centre{0, 2, 0};
        engine::MeshRenderer* wall =
            c.behindWall ? Shape("Wall", engine::PrimitiveMesh::Box, {0, 2, -3}, Color(0.2f, 0.3f, 0.9f), {4, 4, 0.2f})
                         : nullptr;
        engine::ParticleSystem* ps = Fireworks(centre, c.layer);
        const int shown = YellowNear(Capture(), *camera, centre);
        if (c.shown) {
            EXPECT_GT(shown, 150);
        } else {
            EXPECT_EQ(shown, 0);
        }
        // The next case uses the same scene and centre, so particles left here would be counted
        // there.
        engine::Object::DestroyImmediate(ps->gameObject());
        if (wall) engine::Object::DestroyImmediate(wall->gameObject());
        engine::Object::DestroyImmediate(camera->gameObject());
    }
}

} // namespace
