/*
 * Draws UI controls offscreen and checks single pixels of the result. SetUp makes a camera with a
 * known background and a canvas whose units are pixels, Box places coloured rectangles on it, and
 * the tests add a control, change its state and read the colour at a chosen point. Pointer events
 * are pushed first and take effect through a stepped frame, so Frame has to run between a push and
 * the Capture that checks it.
 */
#include "engine/input/Input.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using rendertest::PixelNear;
using rendertest::PixelText;
namespace ui = engine::ui;

// Differs clearly from the white, grey, red and blue of the boxes, so a pixel where nothing was
// drawn cannot pass for one of them.
const Color Backdrop{0.1f, 0.6f, 0.2f, 1.0f};

/// 480 × 270 pixels with a canvas of the same reference size: canvas units are pixels.
class ControlsRender : public rendertest::OffscreenWorld {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be asked for here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        HouseCamera()->backgroundColor = Backdrop;
        auto* go = engine::RectTransform::CreateObject("Canvas");
        canvas = go->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {480, 270};
        canvas->Refresh();
    }
    // center is in canvas pixels and is turned into an offset from the canvas's middle: {100, 135}
    // becomes (−140, 0). With a parent, center is ignored and the box keeps its default place on
    // that parent, whatever the caller passes.
    engine::GameObject* Box(const char* name, Vector2 center, Vector2 size, Color color,
                            engine::Transform* parent = nullptr) {
        auto* go = engine::RectTransform::CreateObject(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        if (!parent) rt->SetAnchoredPosition(center - Vector2(240, 135));
        go->AddComponent<ui::Image>()->color = color;
        return go;
    }
    static void Frame() { engine::FrameLoop::Step(1.0f / 60); }

    engine::Canvas* canvas = nullptr;
};

TEST_F(ControlsRender, APressedButtonIsDrawnDarkerAndComesBackOnRelease) {
    auto* button = Box("Button", {240, 135}, {120, 60}, Color::white())->AddComponent<ui::Button>();
    button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Frame();
    EXPECT_TRUE(PixelNear(Capture().Pixel(240, 135), Color::white())) << PixelText(Capture().Pixel(240, 135));
    // The screen is 480 × 270: touches arrive in its pixels.
    engine::Input::PushPointer(engine::PointerPhase::Down, 0, {240, 135});
    Frame();
    const engine::Image pressed = Capture("ButtonPressed.png");
    EXPECT_TRUE(PixelNear(pressed.Pixel(240, 135), Color(0.5f, 0.5f, 0.5f, 1))) << PixelText(pressed.Pixel(240, 135));
    engine::Input::PushPointer(engine::PointerPhase::Up, 0, {240, 135});
    Frame();
    EXPECT_TRUE(PixelNear(Capture().Pixel(240, 135), Color::white()));
}

TEST_F(ControlsRender, AToggleShowsItsMarkOnlyWhileOnAndASliderFillsToItsValue) {
    engine::GameObject* box = Box("Toggle", {100, 135}, {60, 60}, Color::white());
    auto* toggle = box->AddComponent<ui::Toggle>();
    engine::GameObject* mark = Box("Check", {100, 135}, {30, 30}, Color::blue(), box->transform());
    toggle->graphic = mark->GetComponent<ui::Image>();
    engine::GameObject* track = Box("Slider", {320, 135}, {200, 20}, Color::white());
    auto* slider = track->AddComponent<ui::Slider>();
    engine::GameObject* fill = Box("Fill", {}, {0, 0}, Color::red(), track->transform());
    auto* fillRect = static_cast<engine::RectTransform*>(fill->transform());
    // Both anchors lie on the track's left edge and the size is zero, so the fill starts with no
    // width but the full height. The slider's value has to widen it: 0.5 of 200 pixels from x 220
    // ends at 320.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0, 1};
    slider->fillRect = fillRect;
    Frame();
    slider->SetValue(0.5f);
    engine::Image image = Capture("ToggleAndSlider.png");
    EXPECT_TRUE(PixelNear(image.Pixel(100, 135), Color::blue())) << PixelText(image.Pixel(100, 135));
    // The track runs from x 220 to 420: red up to 320, white after.
    EXPECT_TRUE(PixelNear(image.Pixel(300, 135), Color::red())) << PixelText(image.Pixel(300, 135));
    EXPECT_TRUE(PixelNear(image.Pixel(340, 135), Color::white())) << PixelText(image.Pixel(340, 135));
    // No frame is stepped between this change and the capture, so the mark must vanish at once and
    // uncover the white box beneath it.
    toggle->SetIsOn(false);
    image = Capture();
    EXPECT_TRUE(PixelNear(image.Pixel(100, 135), Color::white())) << PixelText(image.Pixel(100, 135));
}

} // namespace
