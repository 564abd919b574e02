/*
 * Checks which objects the render system puts into a camera's draw list, in what order and with
 * what matrix and lighting, without looking at pixels. Build asks the world's render system for a
 * fresh list, and the tests read its items, its culled count and its lighting. Order reduces a
 * list to its colours, so giving each object its own colour makes the draw order easy to compare.
 * The last test goes one step further and counts the calls that reach a device.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameLoop.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::PrimitiveMesh;
using engine::Vector3;

class RenderDrawList : public rendertest::RenderWorld {
protected:
    DrawList Build(const engine::Camera& camera) {
        DrawList list;
        world.Service<engine::RenderSystem>().BuildDrawList(camera, list);
        return list;
    }
    /// The colours of the list in draw order: each test object has its own.
    static std::vector<Color> Order(const DrawList& list) {
        std::vector<Color> out;
        for (const auto& item : list.items) out.push_back(item.color);
        return out;
    }
};

TEST_F(RenderDrawList, CullingMaskAndViewVolumeLeaveObjectsOut) {
    struct Case {
        const char* what;
        Vector3 position;
        int layer;
        // The mask is a set of bits, one per layer, not a number: −1 has every bit set, ~(1 << 8)
        // lacks only layer 8, and 1 << 31 is the sign bit, so a test such as mask > 0 would lose
        // layer 31.
        int mask;
        bool drawn;
    };
    const Case cases[] = {
        {"in view", {0, 1, 0}, 0, -1, true},
        {"layer 8 with every layer", {0, 1, 0}, 8, -1, true},
        {"layer 8 left out of the mask", {0, 1, 0}, 8, ~(1 << 8), false},
        {"layer 31 with only layer 31", {0, 1, 0}, 31, 1 << 31, true},
        {"behind the camera", {0, 5, -20}, 0, -1, false},
        {"far off to the side", {60, 1, 0}, 0, -1, false},
        {"past the far plane", {0, 1, 2000}, 0, -1, false},
    };
    engine::Camera* camera = HouseCamera();
    for (const Case& c : cases) {
        camera->cullingMask = c.mask;
        auto* r = Shape(c.what, PrimitiveMesh::Box, c.position, Color::red(), Vector3::one(), c.layer);
        const DrawList list = Build(*camera);
        EXPECT_EQ(list.items.size(), c.drawn ? 1u : 0u) << c.what;
        // An object left out by its layer counts as culled just like one outside the view.
        EXPECT_EQ(list.culled, c.drawn ? 0 : 1) << c.what;
        // Destroyed at once, not at the end of a frame, because no frame runs here and the next
        // case expects to be alone in the world.
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderDrawList, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    engine::Camera* camera = HouseCamera();
    auto* a = Shape("A", PrimitiveMesh::Box, {0, 1, 0}, Color::red());
    auto* b = Shape("B", PrimitiveMesh::Sphere, {1, 1, 0}, Color::blue());
    EXPECT_EQ(Build(*camera).items.size(), 2u);
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Build(*camera).items.size(), 0u);
    b->gameObject()->SetActive(true);
    // Comparing colours and not just the count shows that it is B that came back, while A stays
    // off through its disabled renderer.
    EXPECT_EQ(Order(Build(*camera)), std::vector<Color>{Color::blue()});
}

TEST_F(RenderDrawList, OpaqueNearFirstThenTransparentBySortingOrderThenLayer31) {
    engine::Camera* camera = HouseCamera();
    const Color farOpaque(0.1f, 0, 0), nearOpaque(0.2f, 0, 0), glassFar(0.3f, 0, 0, 0.5f), glassNear(0.4f, 0, 0, 0.5f);
    const Color sticker(0.5f, 0, 0), held(0.6f, 0, 0), heldSticker(0.7f, 0, 0);
    // The objects are made in a mixed order, so the order of creation cannot give the expected
    // list by chance. This one is nearest to the camera, yet its layer has to put it behind all
    // ordinary objects in the list.
    Shape("Held", PrimitiveMesh::Sphere, {0, 1, -6}, held, Vector3::one(), 31);
    Shape("Far", PrimitiveMesh::Box, {0, 1, 5}, farOpaque);
    Shape("GlassNear", PrimitiveMesh::Box, {1, 1, -2}, glassNear);
    Shape("Near", PrimitiveMesh::Box, {0, 1, -2}, nearOpaque);
    Shape("GlassFar", PrimitiveMesh::Box, {1, 1, 4}, glassFar);
    auto* s = engine::GameObject::Create("Sticker")->AddComponent<engine::SpriteRenderer>();
    s->color = sticker;
    s->sortingOrder = 5; // over the glass, though nearer than neither
    s->transform()->SetPosition({-1, 1, 6});
    auto* hs = engine::GameObject::Create("HeldSticker")->AddComponent<engine::SpriteRenderer>();
    hs->gameObject()->SetLayer(31);
    hs->color = heldSticker;
    // Opaque boxes go near first, so that hidden surfaces are rejected early; glass goes far
    // first, so that it blends over what lies behind. The sticker at z 6 is farther than both
    // panes, and only its sorting order puts it after them. Layer 31 then repeats the sequence,
    // its solid before its sticker.
    const std::vector<Color> expected{nearOpaque, farOpaque, glassFar, glassNear, sticker, held, heldSticker};
    const DrawList list = Build(*camera);
    EXPECT_EQ(Order(list), expected);
    ASSERT_EQ(list.items.size(), expected.size());
    // Item 4 is the last ordinary one and item 5 the first of layer 31, so these two lines pin the
    // place where the flag changes.
    EXPECT_FALSE(list.items[4].onTop);
    EXPECT_TRUE(list.items[5].onTop);
}

TEST_F(RenderDrawList, AStickerFacingTheCameraTurnsWithItOthersKeepTheirPlane) {
    engine::Camera* camera = HouseCamera();
    auto* s = engine::GameObject::Create("Sticker")->AddComponent<engine::SpriteRenderer>();
    s->size = {2, 1};
    for (bool face : {false, true}) {
        s->faceCamera = face;
        const DrawList list = Build(*camera);
        ASSERT_EQ(list.items.size(), 1u);
        const engine::Matrix4x4& m = list.items[0].model;
        // The third column of the model matrix is the direction of the object's z axis, the
        // sticker's normal. The first column is its x axis, whose length carries the width of 2
        // checked below.
        const Vector3 normal = Vector3(m(0, 2), m(1, 2), m(2, 2)).normalized();
        const Vector3 expected = face ? camera->transform()->forward() : Vector3::forward();
        EXPECT_LT(Vector3::Angle(normal, expected), 0.01f) << "faceCamera " << face;
        EXPECT_NEAR(Vector3(m(0, 0), m(1, 0), m(2, 0)).magnitude(), 2.0f, 1e-5f);
        EXPECT_EQ(list.items[0].params, engine::Vector4(0, 0.15f, 2, 1));
    }
}

TEST_F(RenderDrawList, TheFirstLightShinesAlongItsForwardWithAmbientFromTheSettings) {
    engine::Camera* camera = HouseCamera();
    engine::RenderSettings::ambientLight = Color(0.5f, 0.4f, 0.3f);
    engine::RenderSettings::ambientIntensity = 2.0f;
    EXPECT_EQ(Build(*camera).lighting.lightColor, Color::black());
    auto* go = engine::GameObject::Create("Sun");
    // A quarter turn about x swings forward, +z, to straight down.
    go->transform()->SetEulerAngles({90, 0, 0});
    auto* sun = go->AddComponent<engine::Light>();
    sun->color = Color(1, 0.5f, 0.5f);
    sun->intensity = 0.5f;
    const DrawList list = Build(*camera);
    EXPECT_EQ(list.lighting.lightDirection, Vector3::down());
    // Colour times intensity: (1, 0.5, 0.5) × 0.5. The ambient light is scaled in the same way,
    // (0.5, 0.4, 0.3) × 2.
    EXPECT_EQ(list.lighting.lightColor, Color(0.5f, 0.25f, 0.25f));
    EXPECT_EQ(list.lighting.ambient, Color(1.0f, 0.8f, 0.6f));
}

TEST_F(RenderDrawList, TheNullDeviceFrameDrawsNothingButAnExplicitRenderReachesIt) {
    // The test keeps its own reference, so it can read the counter after handing the device over.
    auto device = std::make_shared<engine::NullRenderDevice>();
    engine::Graphics::SetDevice(device);
    engine::Camera* camera = HouseCamera();
    Shape("A", PrimitiveMesh::Box, {0, 1, 0}, Color::red());
    Shape("B", PrimitiveMesh::Torus, {1, 1, 0}, Color::blue());
    engine::FrameLoop::Step(1.0f / 60.0f);
    EXPECT_EQ(device->drawCalls, 0);
    // A direct Render does not take the frame loop's shortcut for a null device: one call for each
    // of the two shapes.
    camera->Render();
    EXPECT_EQ(device->drawCalls, 2);
    // The device is global, so it is taken out again for later tests. Passing null must leave a
    // null device in place, not an empty pointer, and not the one from this test.
    engine::Graphics::SetDevice(nullptr);
    EXPECT_TRUE(engine::Graphics::device()->isNull());
    EXPECT_NE(engine::Graphics::device(), device);
}

} // namespace
