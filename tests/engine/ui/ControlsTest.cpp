/*
 * Plays pointer gestures against buttons, toggles, sliders and scroll views and checks the values
 * they report, the callbacks they run and the way they look. Each gesture step queues one event on
 * Input and then runs one frame of 1/60 s, so a result can be checked directly after a Down, Move
 * or Up. Screen and Input are reached through static calls, so the fixture resets Screen before
 * and after a test. The fixtures build on each other: Controls makes the canvas, SliderControl
 * adds a track with fill and handle, and ScrollControl adds a scrolling view. Widgets get a frame
 * after they are built and before the first gesture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StartCalls.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

/// A receiver of bound calls, as a scene's popup would be.
class CallReceiver : public Component {
public:
    // Bound calls name their method by text, so this string has to match the "Hit" in the pairs
    // the tests push into onClickCalls and onStart.
    static void Fields(FieldTable<CallReceiver>& t) { t.Method("Hit", &CallReceiver::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

/// One canvas at the reference size (canvas units are screen pixels) and
/// pointer gestures frame by frame.
class Controls : public ::testing::Test {
protected:
    // Two table-driven tests call this again after making a new World, so that each case gets a
    // canvas of its own. The canvas pointer then refers to the newest one.
    void SetUp() override {
        Screen::Reset();
        canvas = RectTransform::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::Reset(); }

    static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

    /// An image of `size` centred on screen point `center`, under `parent` (the canvas when null).
    GameObject* Box(const char* name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = RectTransform::CreateObject(name, parent ? parent : canvas->transform());
        RectTransform* rt = Rt(go);
        rt->SetSizeDelta(size);
        // Anchors stay at their centred default, so the offset counts from the parent's centre.
        // With the canvas, center (1400, 540) becomes (440, 0). Under another parent, `center` is
        // a true screen point only if that parent is itself centred on (960, 540), as the
        // stretched Holder is.
        rt->SetAnchoredPosition(center - Vector2(960, 540));
        go->AddComponent<ui::Image>();
        return go;
    }
    /// A child stretched over its parent with anchors set.
    GameObject* Anchored(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax) {
        GameObject* go = RectTransform::CreateObject(name, parent);
        RectTransform* rt = Rt(go);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        // With no size of its own the rect is exactly the span between its anchors. Anchors {0, 0}
        // to {0, 1} therefore give full height and zero width at the left edge, the starting state
        // of a slider's fill.
        rt->sizeDelta = {0, 0};
        // The fields above are written directly, so the layout has to be applied by hand; the
        // Set... methods used in Box need no such call.
        rt->ApplyLayout();
        go->AddComponent<ui::Image>();
        return go;
    }

    static void Frame() { FrameLoop::Step(1.0f / 60); }
    static void Down(Vector2 at) {
        // One event per frame keeps the press, each move and the release in separate frames.
        // Pushing several before a frame would test a different case.
        Input::PushPointer(PointerPhase::Down, 0, at);
        Frame();
    }
    static void Move(Vector2 at) {
        Input::PushPointer(PointerPhase::Move, 0, at);
        Frame();
    }
    static void Up(Vector2 at) {
        Input::PushPointer(PointerPhase::Up, 0, at);
        Frame();
    }
    static void Tap(Vector2 at) {
        Down(at);
        Up(at);
    }
    /// Down, `steps` moves in a line, up at the end.
    static void Drag(Vector2 from, Vector2 to, int steps = 10) {
        Down(from);
        // The cast makes the division a float one; with integers each step but the last would give
        // 0. The last step, steps / steps = 1, already lands on `to`, so the release adds no
        // movement of its own.
        for (int i = 1; i <= steps; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Up(to);
    }

    World world;
    GameObject* canvas = nullptr;
};

// Button --------------------------------------------------------------------

TEST_F(Controls, AButtonClickRunsCodeListenersThenBoundCalls) {
    GameObject* go = Box("Button", {960, 540}, {200, 100});
    auto* button = go->AddComponent<ui::Button>();
    auto* receiver = GameObject::Create("Receiver")->AddComponent<CallReceiver>();
    button->onClickCalls.push_back({receiver->gameObject(), "Hit"});
    std::vector<std::string> order;
    // The listener looks at the receiver's counter while it runs. A count of 0 means the bound
    // call has not happened yet, which proves the order and not merely that both ran.
    button->onClick.Subscribe(nullptr, [&] { order.push_back(receiver->hits == 0 ? "code first" : "code late"); });
    Frame();
    Tap({960, 540});
    EXPECT_EQ(order, std::vector<std::string>{"code first"});
    EXPECT_EQ(receiver->hits, 1);
    // The button covers x 860 to 1060 and y 490 to 590, so this point misses it on both axes.
    Tap({1500, 900}); // beside it
    EXPECT_EQ(receiver->hits, 1);
}

// The press shows in the image's tint, a value separate from its color. The release at (1500, 900)
// must clear the pressed state even though it lands outside the button, while the click needs both
// ends of the gesture on it.
TEST_F(Controls, AButtonLooksPressedWhileHeldAndAReleaseElsewhereIsNoClick) {
    GameObject* go = Box("Button", {960, 540}, {200, 100});
    auto* button = go->AddComponent<ui::Button>();
    auto* image = go->GetComponent<ui::Image>();
    int clicks = 0;
    button->onClick.Subscribe(nullptr, [&] { ++clicks; });
    Frame();
    EXPECT_EQ(image->tint, button->normalColor);
    Down({960, 540});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    EXPECT_EQ(image->color, Color::white()); // the designer's colour is left alone
    Up({1500, 900});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint, button->normalColor);
    EXPECT_EQ(clicks, 0);
}

// A control reacts only if its own flag and the CanvasGroup above it both allow it. The three
// cases turn off neither, the first or the second, and put a button, a toggle and a slider through
// the same taps.
TEST_F(Controls, NothingReactsWhileNotInteractable) {
    struct Case {
        const char* name;
        bool own;         // the control's own flag
        bool group;       // a CanvasGroup above it
        bool reacts;
    };
    for (const Case c : {Case{"interactable", true, true, true}, Case{"its own flag off", false, true, false},
                         Case{"a group above says no", true, false, false}}) {
        SCOPED_TRACE(c.name);
        World fresh;
        // Builds the canvas again for this case; the one from the previous round belongs to
        // another World.
        SetUp();
        GameObject* holder = RectTransform::CreateObject("Holder", canvas->transform());
        // Stretching the holder over the canvas keeps its centre at (960, 540), which Box relies
        // on to place children by screen point.
        Rt(holder)->anchorMin = {0, 0};
        Rt(holder)->anchorMax = {1, 1};
        Rt(holder)->sizeDelta = {0, 0};
        holder->AddComponent<CanvasGroup>()->interactable = c.group;
        auto* button = Box("Button", {500, 540}, {200, 100}, holder->transform())->AddComponent<ui::Button>();
        button->interactable = c.own;
        auto* toggle = Box("Toggle", {960, 540}, {100, 100}, holder->transform())->AddComponent<ui::Toggle>();
        toggle->interactable = c.own;
        GameObject* sliderObject = Box("Slider", {1400, 540}, {400, 40}, holder->transform());
        auto* slider = sliderObject->AddComponent<ui::Slider>();
        slider->interactable = c.own;
        slider->fillRect = Rt(Anchored("Fill", sliderObject->transform(), {0, 0}, {0, 1}));
        int clicks = 0;
        button->onClick.Subscribe(nullptr, [&] { ++clicks; });
        Frame();
        Down({500, 540});
        EXPECT_EQ(button->isPressed(), c.reacts);
        // The test never assigns targetGraphic, so this also checks that the button has picked one
        // up by itself. A blocked button shows its disabled colour even while the finger is down
        // on it.
        EXPECT_EQ(button->targetGraphic->tint, c.reacts ? button->pressedColor : button->disabledColor);
        Up({500, 540});
        Tap({960, 540});
        Tap({1500, 540});
        EXPECT_EQ(clicks, c.reacts ? 1 : 0);
        // A toggle starts on, so the tap turns it off when it reacts and leaves it on when it does
        // not. That is why the expectation is negated.
        EXPECT_EQ(toggle->isOn, !c.reacts);
        // The track is 400 wide around x 1400, so it begins at 1200. A tap at 1500 is 300 / 400 =
        // 0.75 along it, and a blocked slider keeps its initial 0.
        EXPECT_EQ(slider->value, c.reacts ? 0.75f : 0.0f);
    }
}

TEST_F(Controls, ABoundCallWithoutAReceiverIsAnError) {
    GameObject* go = Box("Button", {960, 540}, {200, 100});
    auto* button = go->AddComponent<ui::Button>();
    button->onClickCalls.push_back({GameObject::Create("Nobody"), "Hit"});
    Frame();
    // Capture starts after the first frame, so the error found below was logged by the tap. The
    // binding is resolved when it is called, not when it is added.
    LogCapture log;
    Tap({960, 540});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[UI] Nobody has no enabled receiver of Hit"));
}

// Toggle --------------------------------------------------------------------

TEST_F(Controls, StartCallsRunOnceAfterEveryObjectOfTheBatchIsThere) {
    // Inside a batch the bindings object can be created before the object it calls. The counter is
    // still 0 after EndBatch, because the calls wait for the first frame.
    world.BeginBatch();
    auto* calls = GameObject::Create("Bindings")->AddComponent<ui::StartCalls>();
    auto* receiver = GameObject::Create("Receiver")->AddComponent<CallReceiver>(); // made after the bindings
    calls->onStart.push_back({receiver->gameObject(), "Hit"});
    calls->onStart.push_back({receiver->gameObject(), "Hit"});
    world.EndBatch();
    EXPECT_EQ(receiver->hits, 0);
    Frame();
    Frame();
    // Two entries run once each make 2. Two frames have passed, so calls repeated per frame would
    // have made 4.
    EXPECT_EQ(receiver->hits, 2);
}

TEST_F(Controls, AToggleFlipsOnEachClickAndShowsItsMarkOnlyWhenOn) {
    GameObject* go = Box("Toggle", {960, 540}, {100, 100});
    auto* toggle = go->AddComponent<ui::Toggle>();
    auto* mark = Box("Check", {960, 540}, {60, 60}, go->transform())->GetComponent<ui::Image>();
    // The mark lies over the middle of the toggle, just where the taps land, so it is taken out of
    // pointer hits.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.Subscribe(nullptr, [&](bool on) { heard.push_back(on); });
    Frame();
    // The first frame has to bring the mark in line with the initial on state, before any click.
    EXPECT_TRUE(mark->enabled());
    Tap({960, 540});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(mark->enabled());
    Tap({960, 540});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // Set from code without telling, and a set to the same value is no change.
    toggle->SetIsOn(false, false);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(mark->enabled());
}

// Slider --------------------------------------------------------------------

class SliderControl : public Controls {
protected:
    /// 400 wide from x 760 to 1160, fill and handle inside.
    ui::Slider* MakeSlider(ui::SliderDirection direction = ui::SliderDirection::LeftToRight) {
        GameObject* go = Box("Slider", {960, 540}, {400, 40});
        auto* s = go->AddComponent<ui::Slider>();
        s->direction = direction;
        // The slider grows the fill by moving its anchorMax, so the fill starts with both x
        // anchors at 0. The handle moves in the same way, by its anchors within HandleArea.
        s->fillRect = Rt(Anchored("Fill", go->transform(), {0, 0}, {0, 1}));
        GameObject* area = Anchored("HandleArea", go->transform(), {0, 0}, {1, 1});
        area->GetComponent<ui::Image>()->raycastTarget = false;
        GameObject* handle = Anchored("Handle", area->transform(), {0, 0}, {0, 1});
        // The x anchors coincide, so 30 is the handle's whole width; the y anchors span the area,
        // so 0 means full height.
        Rt(handle)->SetSizeDelta({30, 0});
        s->handleRect = Rt(handle);
        return s;
    }
};

TEST_F(SliderControl, ThePointerSetsTheValueAlongTheTrack) {
    struct Case {
        const char* name;
        ui::SliderDirection direction;
        float min, max;
        bool whole;
        Vector2 at;
        float value;
    };
    const Case cases[] = {
        {"a quarter in", ui::SliderDirection::LeftToRight, 0, 1, false, {860, 540}, 0.25f},
        {"reversed", ui::SliderDirection::RightToLeft, 0, 1, false, {860, 540}, 0.75f},
        {"its own range", ui::SliderDirection::LeftToRight, 10, 20, false, {1060, 540}, 17.5f},
        {"whole numbers round", ui::SliderDirection::LeftToRight, 0, 4, true, {890, 540}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        SetUp();
        ui::Slider* s = MakeSlider(c.direction);
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        // Starts at the low end, so a range of 10 to 20 does not begin with a value outside it.
        // The expected results all differ from this start, so a press that did nothing would fail.
        s->value = c.min;
        Frame();
        Down(c.at);
        EXPECT_FLOAT_EQ(s->value, c.value);
        Up(c.at);
    }
}

TEST_F(SliderControl, ADragMovesTheValueTheFillAndTheHandleAndStaysInRange) {
    ui::Slider* s = MakeSlider();
    std::vector<float> heard;
    s->onValueChanged.Subscribe(nullptr, [&](float v) { heard.push_back(v); });
    Frame();
    Down({760, 540});
    for (float x : {860.0f, 960.0f, 1060.0f}) Move({x, 540});
    EXPECT_FLOAT_EQ(s->value, 0.75f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.75f);
    // The handle's centre sits on the value's point of the track: 760 + 0.75 * 400 = 1060.
    EXPECT_NEAR(RectTransform::ScreenCenter(*s->handleRect).x, 1060.0f, 0.5f);
    // The slider keeps following a pointer that was pressed on it, wherever it goes, and clamps
    // the value to the end of the range.
    Move({1600, 540}); // past the end, off the slider
    EXPECT_FLOAT_EQ(s->value, 1.0f);
    Up({1600, 540});
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 1.0f);
    // A value set from code is clamped like a dragged one, and the fill follows at once, with no
    // frame in between.
    s->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(s->value, 0.0f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.0f);
}

// ScrollRect ----------------------------------------------------------------

class ScrollControl : public Controls {
protected:
    /// A 400 × 300 viewport centred on screen, content 1000 wide and 300 high,
    /// its left edge on the viewport's; a button on the content.
    void SetUp() override {
        Controls::SetUp();
        GameObject* view = Box("View", {960, 540}, {400, 300});
        scroll = view->AddComponent<ui::ScrollRect>();
        scroll->vertical = false;
        GameObject* go = RectTransform::CreateObject("Content", view->transform());
        content = Rt(go);
        // Anchor and pivot both sit at the middle of the left edge, so anchoredPosition.x is 0 at
        // the start and falls as the content scrolls left.
        content->anchorMin = content->anchorMax = {0, 0.5f};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {1000, 300};
        content->anchoredPosition = {0, 0};
        content->ApplyLayout();
        scroll->content = content;
        // At x 860: 400 left of the content's centre.
        GameObject* item = Box("Item", {960, 540}, {100, 100}, go->transform());
        Rt(item)->SetAnchoredPosition({-400, 0});
        button = item->AddComponent<ui::Button>();
        Frame();
    }
    // Takes half of the 1000 width from the centre, so it holds only while the content keeps that
    // width. The test with smaller content works out its edges itself.
    float ContentLeft() const { return RectTransform::ScreenCenter(*content).x - 500.0f; }

    ui::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ui::Button* button = nullptr;
};

TEST_F(ScrollControl, ADragMovesTheContentAndCancelsTheButtonsPress) {
    scroll->inertia = false;
    int clicks = 0;
    button->onClick.Subscribe(nullptr, [&] { ++clicks; });
    Drag({960, 540}, {910, 540});
    EXPECT_NEAR(ContentLeft(), 760.0f - 50.0f, 0.5f);
    // The content can travel 1000 - 400 = 600, and the position is the share of that already
    // covered.
    EXPECT_NEAR(scroll->normalizedPosition().x, 50.0f / 600.0f, 1e-3f);
    // The content moves along with the finger, so the finger stays over the button from press to
    // release. What prevents the click is the drag, not the place of the release.
    Drag({830, 540}, {800, 540}); // pressed on the button (moved to 810), then dragged
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    // After another 30 to the left the button is centred on 780 and covers 730 to 830. The view
    // begins at 760, so 800 is in both.
    Tap({800, 540}); // where the content took it, still inside the view
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollControl, ContentScrolledOutOfTheViewIsClippedToItAndTakesNoTap) {
    scroll->inertia = false;
    int clicks = 0;
    button->onClick.Subscribe(nullptr, [&] { ++clicks; });
    Drag({960, 540}, {760, 540}); // the button goes to 660, left of the view (760 to 1160)
    Tap({660, 540});
    EXPECT_EQ(clicks, 0);
    // ShowsPoint asks about the view around the object, not the object's own rect: (800, 540)
    // passes although the button now covers 610 to 710.
    EXPECT_FALSE(ui::ScrollRect::ShowsPoint(button->gameObject(), {660, 540}));
    EXPECT_TRUE(ui::ScrollRect::ShowsPoint(button->gameObject(), {800, 540}));

    std::vector<UiRenderer::Item> items;
    UiRenderer::Current().BuildDrawList(items);
    int clipped = 0;
    for (const auto& item : items) {
        // The button lies wholly outside the view here, yet its item is still in the draw list and
        // carries the view's rect as its clip.
        if (!item.clipped) continue;
        ++clipped;
        EXPECT_NEAR(item.clip.x, 760.0f, 0.5f);
        EXPECT_NEAR(item.clip.y, 390.0f, 0.5f);
        EXPECT_NEAR(item.clip.width, 400.0f, 0.5f);
        EXPECT_NEAR(item.clip.height, 300.0f, 0.5f);
    }
    EXPECT_EQ(clipped, 1); // the button's image; the view's own is not clipped
}

// With inertia off the content stops dead at both limits. Pulling right leaves the left edge at
// 760; pulling 1000 left moves it by the 600 available, so its right edge meets the view's at
// 1160.
TEST_F(ScrollControl, ClampedContentNeverUncoversAnEdge) {
    scroll->inertia = false;
    Drag({960, 540}, {1300, 540}); // pulling the start rightwards
    EXPECT_NEAR(ContentLeft(), 760.0f, 0.5f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.0f);
    Drag({1100, 540}, {100, 540}); // far past the end
    EXPECT_NEAR(ContentLeft() + 1000.0f, 1160.0f, 0.5f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1.0f);
    // The axis that is off does not move, even with the finger going up.
    const float y = RectTransform::ScreenCenter(*content).y;
    Drag({960, 540}, {960, 700});
    EXPECT_FLOAT_EQ(RectTransform::ScreenCenter(*content).y, y);
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    // Half of the 600 travel is 300 to the left of the start.
    EXPECT_NEAR(ContentLeft(), 760.0f - 300.0f, 0.5f);
}

TEST_F(ScrollControl, AReleasedFlingGlidesOnSlowsAndStopsAtTheEdge) {
    Down({1100, 540});
    // Ten units a frame at 60 frames a second is a finger speed of 600 a second, well above the
    // 100 asked for below. The release repeats the last position and must not wipe out that speed.
    for (int i = 1; i <= 10; ++i) Move({1100.0f - 10.0f * i, 540});
    Up({1000, 540});
    const float released = ContentLeft();
    ASSERT_LT(scroll->velocity().x, -100.0f);
    FrameLoop::Run(6, 1.0f / 60);
    EXPECT_LT(ContentLeft(), released - 5.0f);
    const float speedSoon = std::fabs(scroll->velocity().x);
    FrameLoop::Run(6, 1.0f / 60);
    EXPECT_LT(std::fabs(scroll->velocity().x), speedSoon);
    // A hard fling ends on the far edge, at rest.
    Down({1150, 540});
    // The first fling and its glide took the left edge below 655, and these moves take 400 more.
    // That leaves under 95 to the limit at 160, which the glide has to reach and not overshoot.
    for (int i = 1; i <= 4; ++i) Move({1150.0f - 100.0f * i, 540});
    Up({750, 540});
    FrameLoop::RunSeconds(3.0f, 1.0f / 60);
    EXPECT_NEAR(ContentLeft() + 1000.0f, 1160.0f, 0.5f);
    // Compared exactly: at the edge the velocity is set to zero, not left to fade towards it.
    EXPECT_EQ(scroll->velocity(), Vector2());
}

TEST_F(ScrollControl, ContentSmallerThanTheViewportStaysAtTheStart) {
    scroll->vertical = true;
    // Both axes are now shorter than the 400 by 300 view, so there is nothing to scroll. The
    // content is pinned to the top left, although its anchor is at mid height, and the position
    // reads zero and not a division by a negative range.
    content->SetSizeDelta({300, 200});
    Drag({960, 540}, {800, 400});
    EXPECT_NEAR(RectTransform::ScreenCenter(*content).x - 150.0f, 760.0f, 0.5f);
    EXPECT_NEAR(RectTransform::ScreenCenter(*content).y + 100.0f, 690.0f, 0.5f); // top edge on the top
    EXPECT_EQ(scroll->normalizedPosition(), Vector2());
}

} // namespace
