/*
 * Draws small UI canvases over a plain green world and checks single pixels of the captured
 * screen: rectangles, group alpha, drawing order, fills, built-in shapes, text and raw images.
 * MakeCanvas and Element place things directly in screen pixels, Capture takes the picture, and
 * Near or CountInk judges it against the expected colours. Tests that go through several cases
 * destroy their canvases after each one, so that one case's drawing does not show in the next. The
 * last two tests draw nothing: one loads UI fields from scene JSON, the other decodes UTF-8 text.
 */
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Rgba8;
using engine::Vector2;
namespace ui = engine::ui;

// Compares red, green and blue in 0–255 levels and ignores alpha. A channel of 0.6 becomes 153, so
// 147 to 159 pass with the default tolerance.
bool Near(Rgba8 p, Color c, int tolerance = 6) {
    auto close = [&](std::uint8_t v, float f) { return std::abs(int(v) - int(std::lround(f * 255.0f))) <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

std::string Describe(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// The background seen wherever no UI is drawn. CountInk also takes it as the colour of no ink, so
// text drawn in a colour close to it would not be counted.
const Color World{0.1f, 0.6f, 0.2f, 1.0f};

/// 480 × 270 pixels; canvases made here scale by 1, so canvas units are pixels.
class UiRender : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        // A skip or failure in the base SetUp ends only that function, so it has to be looked for
        // again here.
        if (IsSkipped() || HasFatalFailure()) return;
        HouseCamera()->backgroundColor = World; // the world: a plain green screen
    }

    engine::Canvas* MakeCanvas(int sortingOrder = 0) {
        auto* go = engine::RectTransform::CreateObject("Canvas");
        auto* canvas = go->AddComponent<engine::Canvas>();
        // The same size as the screen, which is what gives the scale of 1.
        canvas->referenceResolution = {480, 270};
        canvas->sortingOrder = sortingOrder;
        // Called once the fields above are set, so that the canvas takes them up before elements
        // are added.
        canvas->Refresh();
        return canvas;
    }
    /// A rectangle centred at `center` (screen pixels) of `size`.
    template <class G>
    G* Element(engine::Component* parent, Vector2 center, Vector2 size, Color color = Color::red()) {
        auto* go = engine::RectTransform::CreateObject("Element", parent->transform());
        // Holds because CreateObject makes its objects with a RectTransform.
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        // Anchored positions count from the parent's centre, so the middle of the screen is taken
        // off: {90, 135} becomes (-150, 0). A parent that is itself an element must therefore be
        // centred at (240, 135), as the panel in the canvas group test is.
        rt->SetAnchoredPosition(center - Vector2(240, 135));
        auto* g = go->AddComponent<G>();
        g->color = color;
        return g;
    }


};

TEST_F(UiRender, AnImageCoversTheWorldAtItsRectangle) {
    auto* canvas = MakeCanvas();
    Element<ui::Image>(canvas, {90, 135}, {100, 60}, Color::red());
    const engine::Image image = Capture("UiImage.png");
    struct Probe {
        int x, y;
        bool inside;
    };
    // The rectangle spans x 40–140, y 105–165.
    for (const Probe p : {Probe{90, 135, true}, Probe{42, 107, true}, Probe{137, 162, true}, Probe{37, 135, false},
                          Probe{143, 135, false}, Probe{90, 102, false}, Probe{90, 168, false}, Probe{300, 200, false}}) {
        // The probes near an edge lie two or three pixels from it on either side, so an edge that
        // is a pixel off through rounding does not fail the test.
        const Rgba8 px = image.Pixel(p.x, p.y);
        EXPECT_TRUE(Near(px, p.inside ? Color::red() : World)) << p.x << "," << p.y << " " << Describe(px);
    }
}

TEST_F(UiRender, ACanvasGroupMultipliesTheAlphaOfEverythingUnderIt) {
    struct Case {
        float alpha;
        Color seen;
    };
    // Halfway from green to red is (0.55, 0.3, 0.1), what a red image at half alpha leaves on the
    // screen.
    const Color half = Color::Lerp(World, Color::red(), 0.5f);
    for (const Case c : {Case{0.0f, World}, Case{0.5f, half}, Case{1.0f, Color::red()}}) {
        SCOPED_TRACE(c.alpha);
        auto* canvas = MakeCanvas();
        // The panel is fully transparent itself, so the pixel shows only what the group's alpha
        // does to the red child.
        auto* panel = Element<ui::Image>(canvas, {240, 135}, {200, 100}, Color(1, 1, 1, 0));
        panel->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = c.alpha;
        Element<ui::Image>(panel, {240, 135}, {100, 50}, Color::red());
        const Rgba8 px = Capture().Pixel(240, 135);
        // A little wider than the default tolerance, as the half case is a blended colour.
        EXPECT_TRUE(Near(px, c.seen, 8)) << Describe(px);
        // Destroyed at once, because no frame runs between the cases and the old canvas would
        // still be there in the next capture.
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiRender, AHigherSortingOrderDrawsOverALowerOne) {
    struct Case {
        int redOrder, blueOrder;
        Color seen;
    };
    // The pair -3 and -4 shows that negative orders compare as plain numbers: -3 is the higher
    // one, so red is on top.
    for (const Case c : {Case{0, 5, Color::blue()}, Case{5, 0, Color::red()}, Case{-3, -4, Color::red()}}) {
        SCOPED_TRACE(::testing::Message() << c.redOrder << " vs " << c.blueOrder);
        // The blue canvas comes first in the hierarchy, so only the order can put red over it.
        auto* blue = MakeCanvas(c.blueOrder);
        auto* red = MakeCanvas(c.redOrder);
        Element<ui::Image>(blue, {240, 135}, {100, 100}, Color::blue());
        Element<ui::Image>(red, {240, 135}, {100, 100}, Color::red());
        const Rgba8 px = Capture().Pixel(240, 135);
        EXPECT_TRUE(Near(px, c.seen)) << Describe(px);
        engine::Object::DestroyImmediate(blue->gameObject());
        engine::Object::DestroyImmediate(red->gameObject());
    }
}

TEST_F(UiRender, LaterSiblingsDrawOverEarlierOnes) {
    auto* canvas = MakeCanvas();
    Element<ui::Image>(canvas, {240, 135}, {100, 100}, Color::blue());
    Element<ui::Image>(canvas, {240, 135}, {50, 50}, Color::red());
    const engine::Image image = Capture();
    EXPECT_TRUE(Near(image.Pixel(240, 135), Color::red())) << Describe(image.Pixel(240, 135));
    // Blue spans x 190–290 and red only 215–265, so x = 200 lies on blue alone.
    EXPECT_TRUE(Near(image.Pixel(200, 135), Color::blue())) << Describe(image.Pixel(200, 135));
}

TEST_F(UiRender, AFilledImageCoversItsFillAmount) {
    struct Case {
        ui::FillMethod method;
        int origin;
        float amount;
        // Screen points for one pixel that must be white and one that must still show the world.
        Vector2 covered, bare;
    };
    // A 200 × 100 image at x 140–340, y 85–185.
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0, 0.5f, {235, 135}, {245, 135}},
        {ui::FillMethod::Horizontal, 1, 0.5f, {245, 135}, {235, 135}},
        {ui::FillMethod::Horizontal, 0, 0.25f, {185, 100}, {195, 100}},
        {ui::FillMethod::Vertical, 0, 0.5f, {200, 130}, {200, 140}},
        {ui::FillMethod::Vertical, 1, 0.5f, {200, 140}, {200, 130}},
        // Round from the bottom, clockwise: a half covers the left side.
        {ui::FillMethod::Radial360, 0, 0.5f, {180, 135}, {300, 135}},
        {ui::FillMethod::Radial360, 2, 0.25f, {300, 170}, {180, 170}},
    };
    // A horizontal fill of 0.25 from origin 0 covers 50 of the 200 pixels, x 140–190, so 185 is
    // white and 195 bare; origin 1 fills from the right. Vertical fills grow upwards from origin
    // 0, since y counts from the bottom. Radial origin 2 starts at the top, so a quarter clockwise
    // covers the upper right.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " " << c.amount);
        auto* canvas = MakeCanvas();
        auto* image = Element<ui::Image>(canvas, {240, 135}, {200, 100}, Color::white());
        // Without this type the fill fields below would have no effect, as the next test shows.
        image->type = ui::ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        // Only the first case keeps its picture; a null name captures without writing a file.
        const engine::Image shot = Capture(c.method == ui::FillMethod::Horizontal && c.origin == 0 && c.amount == 0.5f
                                               ? "UiFillHalf.png"
                                               : nullptr);
        const Rgba8 on = shot.Pixel(int(c.covered.x), int(c.covered.y));
        const Rgba8 off = shot.Pixel(int(c.bare.x), int(c.bare.y));
        EXPECT_TRUE(Near(on, Color::white())) << Describe(on);
        EXPECT_TRUE(Near(off, World)) << Describe(off);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiRender, ASimpleImageIgnoresItsFillAndAnEmptyFillShowsNothing) {
    auto* canvas = MakeCanvas();
    auto* simple = Element<ui::Image>(canvas, {120, 135}, {100, 100}, Color::red());
    // The type is left as it was made, so an amount of 0 must not hide this image, while the same
    // amount hides the filled one below.
    simple->fillAmount = 0.0f;
    auto* empty = Element<ui::Image>(canvas, {360, 135}, {100, 100}, Color::red());
    empty->type = ui::ImageType::Filled;
    empty->fillAmount = 0.0f;
    const engine::Image shot = Capture();
    EXPECT_TRUE(Near(shot.Pixel(120, 135), Color::red())) << Describe(shot.Pixel(120, 135));
    EXPECT_TRUE(Near(shot.Pixel(360, 135), World)) << Describe(shot.Pixel(360, 135));
}

TEST_F(UiRender, BuiltInShapesFillTheirMiddleAndLeaveTheirCornersBare) {
    struct Case {
        const char* sprite;
        // True for the plain rectangle only, and its bareSpot is then never read.
        bool cornerCovered;
        Vector2 bareSpot; // relative to the centre of a 100 × 100 image
    };
    const Case cases[] = {
        {"Rect", true, {0, 0}},        {"RoundedRect", false, {49, 49}}, {"Circle", false, {40, 40}},
        {"Star", false, {0, -45}},     {"Heart", false, {0, 46}},        {"Cloud", false, {-45, 45}},
        {"Arrow", false, {-45, 45}},   {"Triangle", false, {-45, 40}},   {"Pill", false, {48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto* canvas = MakeCanvas();
        auto* image = Element<ui::Image>(canvas, {240, 135}, {100, 100}, Color::red());
        image->sprite = c.sprite;
        // The joined name is a temporary that lives until the end of this statement, so the
        // pointer stays valid for the whole call.
        const engine::Image shot = Capture((std::string("UiShape") + c.sprite + ".png").c_str());
        EXPECT_TRUE(Near(shot.Pixel(240, 130), Color::red())) << Describe(shot.Pixel(240, 130));
        // The image spans x 190–290 and y 85–185, so this pixel is just inside its top left
        // corner.
        const Rgba8 corner = shot.Pixel(191, 184);
        EXPECT_TRUE(Near(corner, c.cornerCovered ? Color::red() : World)) << "corner " << Describe(corner);
        if (!c.cornerCovered) {
            // Offsets go up with y. The star's (0, -45) is thus the gap between its lower points,
            // and the heart's (0, 46) the notch at its top.
            const Rgba8 bare = shot.Pixel(240 + int(c.bareSpot.x), 135 + int(c.bareSpot.y));
            EXPECT_TRUE(Near(bare, World)) << "bare spot " << Describe(bare);
        }
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiRender, AGalleryOfTheShapesForAPersonToLookAt) {
    auto* canvas = MakeCanvas();
    const char* sprites[] = {"Rect", "RoundedRect", "Circle", "Cloud", "Star", "Heart", "Arrow", "Triangle", "Pill"};
    // Centres are 52 apart and the widest images 50, which leaves gaps of 2 pixels. The ninth
    // shape is at 446 and ends at 471, still on the 480 pixel screen; a tenth would not fit.
    float x = 30;
    for (const char* sprite : sprites) {
        auto* image = Element<ui::Image>(canvas, {x, 180}, {46, 46}, Color(1.0f, 0.82f, 0.4f, 1.0f));
        image->sprite = sprite;
        // The same shape again in a box that is not square, to see how it stretches.
        auto* wide = Element<ui::Image>(canvas, {x, 90}, {50, 30}, Color(0.36f, 0.55f, 0.94f, 1.0f));
        wide->sprite = sprite;
        x += 52;
    }
    const engine::Image shot = Capture("UiShapes.png");
    // Star is at index 4 in the list, so its centre is at x = 238. Reordering the list would move
    // another shape under this probe.
    EXPECT_TRUE(Near(shot.Pixel(30 + 4 * 52, 180), Color(1.0f, 0.82f, 0.4f, 1.0f))); // the star's middle
}

TEST_F(UiRender, PreserveAspectKeepsTheShapeSquare) {
    auto* canvas = MakeCanvas();
    auto* image = Element<ui::Image>(canvas, {240, 135}, {200, 50}, Color::red());
    // The 200 × 50 rectangle then shows a 50 × 50 square at x 215–265. 220 lies inside it, while
    // 300 is within the rectangle but outside the square.
    image->preserveAspect = true;
    const engine::Image shot = Capture();
    EXPECT_TRUE(Near(shot.Pixel(240, 135), Color::red()));
    EXPECT_TRUE(Near(shot.Pixel(220, 135), Color::red()));
    EXPECT_TRUE(Near(shot.Pixel(300, 135), World)) << Describe(shot.Pixel(300, 135));
}

// Two counts from one pass: some ink inside proves that text was drawn, none outside that it
// stayed in place.
struct InkCount {
    int inside = 0, outside = 0;
};

/// Pixels that are not the world's colour, inside and outside a rectangle.
InkCount CountInk(const engine::Image& image, int x0, int y0, int x1, int y1) {
    // The rectangle includes x0 and y0 but not x1 and y1, so the edges of an element can be passed
    // as they are.
    InkCount n;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The wider tolerance of 10 keeps very faint edge pixels from counting as ink.
            if (Near(image.Pixel(x, y), World, 10)) continue;
            (x >= x0 && x < x1 && y >= y0 && y < y1 ? n.inside : n.outside)++;
        }
    return n;
}

TEST_F(UiRender, TextDrawsInsideItsRectangleOnly) {
    struct Case {
        const char* text;
        ui::TextAnchor alignment;
        int fontSize;
        bool bestFit;
    };
    // The accented letters and the inverted question mark take more than one byte in UTF-8, so
    // these cases also go through decoding.
    const Case cases[] = {
        {"Hola, niño", ui::TextAnchor::MiddleCenter, 32, false},
        {"Olá, coração! ¿Qué?", ui::TextAnchor::UpperLeft, 24, false},
        {"Right", ui::TextAnchor::LowerRight, 28, false},
        {"A long sentence that has to shrink to fit its box", ui::TextAnchor::MiddleCenter, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* canvas = MakeCanvas();
        // x 140–340, y 100–170.
        auto* text = Element<ui::Text>(canvas, {240, 135}, {200, 70}, Color::black());
        text->text = c.text;
        text->alignment = c.alignment;
        text->fontSize = c.fontSize;
        text->bestFit = c.bestFit;
        // The upper limit for best fit, set to the requested size so that a smaller size in use
        // means the text was shrunk.
        text->resizeTextMaxSize = c.fontSize;
        const engine::Image shot = Capture(c.bestFit ? "UiTextBestFit.png" : nullptr);
        const InkCount ink = CountInk(shot, 140, 100, 340, 170);
        EXPECT_GT(ink.inside, 150);
        EXPECT_EQ(ink.outside, 0);
        if (c.bestFit) {
            // At 60 the sentence is too big for a 200 × 70 box, so it has to end up smaller.
            EXPECT_LT(text->fontSizeUsed(), c.fontSize);
        }
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiRender, TextFollowsItsAlignment) {
    struct Case {
        ui::TextAnchor alignment;
        int x0, x1, y0, y1; // where the ink must be, inside a 400 × 200 box at x 40–440, y 35–235
    };
    // Each area is 120 × 50 and sits at the matching corner or the middle of the box. The upper
    // one has the larger y values because y counts from the bottom.
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, 40, 160, 185, 235},
        {ui::TextAnchor::MiddleCenter, 180, 300, 110, 160},
        {ui::TextAnchor::LowerRight, 320, 440, 35, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto* canvas = MakeCanvas();
        auto* text = Element<ui::Text>(canvas, {240, 135}, {400, 200}, Color::black());
        text->text = "Hello";
        text->fontSize = 36;
        text->alignment = c.alignment;
        // The area is much smaller than the text's box, so ink with the wrong alignment lands
        // outside it and fails, even though it is still within the box.
        const InkCount ink = CountInk(Capture(), c.x0, c.y0, c.x1, c.y1);
        EXPECT_GT(ink.inside, 100);
        EXPECT_EQ(ink.outside, 0);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UiRender, ARawImageShowsItsRenderTexture) {
    auto texture = std::make_shared<engine::RenderTexture>(128, 128);
    auto* go = engine::GameObject::Create("Icon Camera");
    go->transform()->SetPosition({0, 100, 0});
    auto* iconCamera = go->AddComponent<engine::Camera>();
    iconCamera->backgroundColor = Color::blue();
    // The camera is given a bare pointer; the shared pointer above keeps the texture alive.
    iconCamera->targetTexture = texture.get();
    engine::Graphics::SetDevice(device);
    // Rendered by hand before the capture, so the texture already holds blue when the raw image
    // shows it.
    iconCamera->Render();
    engine::Graphics::SetDevice(nullptr);
    auto* canvas = MakeCanvas();
    Element<ui::RawImage>(canvas, {100, 135}, {80, 80}, Color::white())->texture = texture.get();
    // A texture no camera drew yet is made in the middle of the UI pass; what follows still shows.
    auto blank = std::make_shared<engine::RenderTexture>(32, 32);
    Element<ui::RawImage>(canvas, {200, 60}, {20, 20}, Color::white())->texture = blank.get();
    Element<ui::RawImage>(canvas, {300, 135}, {80, 80}, Color::red()); // no texture: its colour
    const engine::Image shot = Capture("UiRawImage.png");
    EXPECT_TRUE(Near(shot.Pixel(100, 135), Color::blue())) << Describe(shot.Pixel(100, 135));
    EXPECT_TRUE(Near(shot.Pixel(300, 135), Color::red())) << Describe(shot.Pixel(300, 135));
    // This point lies between the images: they cover x 60–140 and 260–340, and the small blank one
    // only y 50–70.
    EXPECT_TRUE(Near(shot.Pixel(200, 135), World)) << Describe(shot.Pixel(200, 135));
    // The texture goes away at the end of this test, but the camera lives on with the fixture's
    // world and must not keep pointing at it.
    iconCamera->targetTexture = nullptr;
}

TEST_F(UiRender, SceneFilesSetTheUiFields) {
    // Enum fields are written by name, the colour as a hex string, and sizes and rectangles as
    // arrays of numbers.
    const auto doc = engine::Json::parse(R"({"objects": [{
        "name": "UI",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"referenceResolution": [480, 270]}},
                       {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false,
                                                          "blocksRaycasts": false, "ignoreParentGroups": true}}],
        "children": [
          {"name": "Star", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
            {"type": "Image", "fields": {"color": "#FFD166", "sprite": "Star", "type": "Filled",
              "fillMethod": "Vertical", "fillAmount": 0.3, "preserveAspect": true, "raycastTarget": false}}]},
          {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "Text", "fields": {"text": "¡Hola!", "fontSize": 30, "alignment": "MiddleCenter", "bestFit": true}}]},
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "RawImage", "fields": {"uvRect": [0, 0, 0.5, 1]}}]}
        ]}]})");
    ASSERT_TRUE(engine::SceneLoader::LoadInto(scene, doc, "ui.json"));
    // The loaded object is the last root, as SetUp has already put the main camera in the scene.
    engine::GameObject* root = scene->GetRootGameObjects().back();
    ASSERT_EQ(root->name(), "UI");
    auto* group = root->GetComponent<engine::CanvasGroup>();
    // An ASSERT, as the lines below would otherwise follow a null pointer. The same holds for the
    // star, label and icon.
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(group->ignoreParentGroups);
    auto* star = root->transform()->Find("Star")->gameObject()->GetComponent<ui::Image>();
    ASSERT_NE(star, nullptr);
    // The sprite is given as text in the file; shape() returns the built-in shape it stands for.
    EXPECT_EQ(star->shape(), ui::SpriteShape::Star);
    EXPECT_EQ(star->type, ui::ImageType::Filled);
    EXPECT_EQ(star->fillMethod, ui::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(star->fillAmount, 0.3f);
    EXPECT_TRUE(star->preserveAspect);
    EXPECT_FALSE(star->raycastTarget);
    auto* label = root->transform()->Find("Label")->gameObject()->GetComponent<ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "¡Hola!");
    EXPECT_EQ(label->alignment, ui::TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->bestFit);
    auto* icon = root->transform()->Find("Icon")->gameObject()->GetComponent<ui::RawImage>();
    ASSERT_NE(icon, nullptr);
    // The third number of uvRect is the width, 0.5 here.
    EXPECT_FLOAT_EQ(icon->uvRect.width, 0.5f);

    // "Centre" is not the name of an alignment. Loading has to fail on it rather than fall back to
    // some default.
    const auto bad = engine::Json::parse(R"({"objects": [{"name": "UI", "components": [{"type": "RectTransform"},
        {"type": "Text", "fields": {"alignment": "Centre"}}]}]})");
    EXPECT_FALSE(engine::SceneLoader::LoadInto(scene, bad, "bad.json"));
}

// A plain TEST, since decoding needs neither a world nor a GL device.
TEST(UiText, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        // One element for each code point, so the three bytes of the euro sign and the four of the
        // emoji each become a single element.
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"ñandú", U"ñandú"},
        {"coração", U"coração"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},           // cut short
        {"\x80z", U"\uFFFDz"},            // a stray continuation byte
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"}, // a broken sequence
    };
    // In the broken sequence E2 announces three bytes, but 28 is not a continuation byte. E2 is
    // therefore replaced alone, 28 is kept as "(", and A1, now without a lead byte, is replaced as
    // well.
    for (const Case& c : cases) EXPECT_EQ(ui::DecodeUtf8(c.text), c.expected) << c.text;
}

} // namespace
