/*
 * Checks how a canvas turns the screen size into a scale factor and how child rectangles land in
 * pixels as a result. Cases set the global Screen size, refresh the canvas directly or by running
 * a frame, and compare edges given as left, bottom, right, top with y upwards. A second fixture
 * reaches the same layout through the scene loader, from JSON fields, including input it must
 * refuse.
 */
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::Edges;
using uitest::ExpectEdges;

namespace {

class UiLayoutCanvas : public uitest::UiFixture {};

struct ScaleCase {
    int width, height;
    float match;
    float factor;
    Edges topRight; // anchor and pivot (1,1), at (-20,-20), 200×100 canvas units
};

TEST_F(UiLayoutCanvas, ScalesFromTheReferenceResolution) {
    // Match blends the two ratios by powers, not by a plain average. For 2400x1080 they are 1.25
    // and 1, so 0.5 gives the square root of 1.25, 1.118, where an average gives 1.125. The left
    // edge is then 2400 - 220 * 1.118 = 2154.
    const ScaleCase cases[] = {
        {1920, 1080, 0.5f, 1.0f, {1700, 960, 1900, 1060}},
        {2560, 1440, 0.5f, 1.333333f, {2266.667f, 1280, 2533.333f, 1413.333f}},
        {1280, 720, 0.5f, 0.666667f, {1133.333f, 640, 1266.667f, 706.667f}},
        {2400, 1080, 0.5f, 1.118034f, {2154.033f, 945.836f, 2377.639f, 1057.639f}},
        {2400, 1080, 0.0f, 1.25f, {2125, 930, 2375, 1055}},
        {2400, 1080, 1.0f, 1.0f, {2180, 960, 2380, 1060}},
        {1080, 1920, 0.5f, 1.0f, {860, 1800, 1060, 1900}}, // portrait: the ratios cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::width = c.width;
        Screen::height = c.height;
        Canvas* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        // Match was changed after the canvas was made and no frame runs here, so the factor has to
        // be worked out again by hand.
        canvas->Refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
        RectTransform* rt = Element(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
        ExpectEdges(*rt, c.topRight);
        // The canvas itself covers the screen exactly.
        ExpectEdges(*canvas->rectTransform(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(UiLayoutCanvas, FollowsTheScreenAfterStart) {
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = Element(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    RectTransform* full = Element(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    Frame();
    ExpectEdges(*full, {20, 20, 1900, 1060});

    Screen::width = 2560;
    Screen::height = 1440;
    // The elements are not touched after the resize; the frame alone must move them. The factor is
    // 2560 / 1920 = 4/3, so the margins of 20 units become 26.667 pixels.
    Frame();
    EXPECT_NEAR(canvas->scaleFactor(), 4.0f / 3.0f, 1e-5f);
    ExpectEdges(*corner, {2266.667f, 1280, 2533.333f, 1413.333f});
    ExpectEdges(*full, {26.667f, 26.667f, 2533.333f, 1413.333f});
}

TEST_F(UiLayoutCanvas, DegenerateSizesScaleByOne) {
    struct Case {
        Vector2 screen, reference;
        float match, factor;
    };
    // A zero screen or reference side has no usable ratio, so the factor falls back to 1. A match
    // of -1 acts as 0 and takes the width ratio 1.25, while 2 acts as 1 and takes the height ratio
    // 1.
    const Case cases[] = {
        {{0, 0}, {1920, 1080}, 0.5f, 1.0f},
        {{1920, 1080}, {0, 1080}, 0.5f, 1.0f},
        {{2400, 1080}, {1920, 1080}, -1.0f, 1.25f}, // match is clamped to 0..1
        {{2400, 1080}, {1920, 1080}, 2.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, c.reference, c.match), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << " match " << c.match;

    // A minimised window leaves the layout finite.
    Canvas* canvas = MakeCanvas();
    RectTransform* full = Element(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    Screen::width = 0;
    Screen::height = 0;
    Frame();
    std::array<Vector3, 4> c;
    full->GetWorldCorners(c);
    for (const Vector3& v : c) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(UiLayoutCanvas, NeedsARectTransform) {
    LogCapture log;
    GameObject::Create("Plain")->AddComponent<Canvas>();
    Frame();
    // The second frame shows that the error is reported once and not again on each frame.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, "needs a RectTransform"), 1);
}

TEST_F(UiLayoutCanvas, WorldSpaceKeepsItsOwnTransform) {
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::WorldSpace;
    RectTransform* rt = canvas->rectTransform();
    rt->SetSizeDelta({400, 300});
    rt->SetLocalScale(Vector3::one());
    // The frame below must keep these values instead of fitting the canvas to the screen. Around
    // (5, 2) a size of 400x300 spans x from -195 to 205 and y from -148 to 152.
    rt->SetLocalPosition({5, 2, 10});
    RectTransform* fill = Element(rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Frame();
    EXPECT_EQ(rt->localPosition(), Vector3(5, 2, 10));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectEdges(*fill, {-195, -148, 205, 152});
}

class UiLayoutScene : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Must come before any load, because the scenes name their components by type string.
        RegisterEngineComponents();
        scene = world.CreateScene("Main");
        world.SetActiveScene(scene);
    }
    Scene* scene = nullptr;
};

// Builds a canvas with one button in its bottom right corner. The patch adds the given fields to
// the second component, the Canvas, so each test states only the canvas settings it cares about.
Json CanvasScene(const Json& canvasFields) {
    return Json::parse(R"({"objects": [{
        "name": "UI",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{
            "name": "Button", "position": [0, 0, 5],
            "components": [{"type": "RectTransform", "fields": {
                "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]}}]
        }]
    }]})")
        .patch(Json::array({{{"op", "add"}, {"path", "/objects/0/components/1/fields"}, {"value", canvasFields}}}));
}

TEST_F(UiLayoutScene, LoadsRectsAndCanvasFromSceneFields) {
    Json doc = CanvasScene({{"referenceResolution", {1280, 720}},
                            {"matchWidthOrHeight", 1},
                            {"renderMode", "ScreenSpaceOverlay"},
                            {"sortingOrder", 3}});
    ASSERT_TRUE(SceneLoader::LoadInto(scene, doc, "ui.json"));

    GameObject* ui = scene->GetRootGameObjects().at(0);
    auto* canvas = ui->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // Both 1920 / 1280 and 1080 / 720 are 1.5. No frame has run, so loading itself must have
    // computed the factor.
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);

    // The cast succeeds only if the loader gave the child a RectTransform in place of a plain
    // Transform.
    auto* button = dynamic_cast<RectTransform*>(ui->transform()->Find("Button"));
    ASSERT_NE(button, nullptr);
    // 1280×720 canvas units on 1920×1080 pixels: margins of 10 become 15.
    ExpectEdges(*button, {1755, 15, 1905, 90});
    Vector2 centre = RectTransform::ScreenCenter(*button);
    EXPECT_NEAR(centre.x, 1830, 1e-3f);
    EXPECT_NEAR(centre.y, 52.5f, 1e-3f);
    // The anchors decide x and y, but the depth from the scene's position must survive the layout.
    EXPECT_NEAR(button->localPosition().z, 5, 1e-6f);
}

TEST_F(UiLayoutScene, RejectsAnUnknownRenderMode) {
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(scene, CanvasScene({{"renderMode", "Overlay"}}), "ui.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "field 'renderMode'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace"), 1);
    // A refused field must reject the whole load, leaving no half-built objects in the scene.
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
}

} // namespace
