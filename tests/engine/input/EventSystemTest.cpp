/*
 * Feeds pointer and key input to the engine and checks which objects hear which calls. The fixture
 * sets up a canvas, Panel places touchable rectangles at known coordinates, and Press pushes one
 * pointer event and runs one frame to have it handled. Components on the panels append
 * "<object>:<call>" to a shared journal, which is compared whole, so order and silence both count.
 * Input that is pushed takes effect in a frame step, so a test has to step before it looks at the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenPoint.h"
#include "engine/platform/Screen.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

/// Hears every pointer call and writes "<object>:<call>".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        Note("begin");
        // Both fields are redirected, so the later drag, up and end calls go to the new object.
        // The event system has already sent its begin to this one, so the new object's begin is
        // sent by hand. If that object hands on as well, the call nests, so two probes must not
        // point at each other.
        if (handTo) { // hands the gesture on, as pulling an object out of a holder does
            e.pointerDrag = handTo;
            e.pointerPress = handTo;
            ExecuteEvents::BeginDrag(handTo, e);
        }
    }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void Note(const char* what) { journal.push_back(gameObject()->name() + ":" + what); }
    GameObject* handTo = nullptr;
};

/// Only hears clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { journal.push_back(gameObject()->name() + ":click"); }
};

class InputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        canvas = RectTransform::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    /// A touchable UI rectangle whose bottom-left corner is at (x, y).
    GameObject* Panel(const char* name, float x, float y, float w = 200, float h = 200, Transform* parent = nullptr) {
        GameObject* go = RectTransform::CreateObject(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // With both anchors and the pivot at the bottom left, the anchored position is the corner
        // itself and the size delta is the full size. Under a given parent, x and y count from
        // that parent's corner.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<Graphic>();
        return go;
    }
    // Each call takes a frame of its own. Tests that need several fingers down in the same frame
    // push the events directly and step once.
    static void Press(PointerPhase phase, Vector2 at, int finger = 0) {
        Input::PushPointer(phase, finger, at);
        FrameLoop::Step(1.0f / 60);
    }
    using Journal = std::vector<std::string>;

    World world;
    GameObject* canvas = nullptr;
};

TEST_F(InputEvents, TapIsDownUpClick) {
    Panel("A", 100, 100)->AddComponent<Probe>();
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {150, 150});
    EXPECT_EQ(journal, (Journal{"A:down", "A:up", "A:click"}));
}

TEST_F(InputEvents, ReleaseElsewhereIsNoClick) {
    Panel("A", 100, 100)->AddComponent<Probe>();
    Panel("B", 600, 100)->AddComponent<ClickOnly>();
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {650, 150}); // no move events: not a drag either
    // Neither panel gets a click: A was pressed but not released on, B released on but not
    // pressed.
    EXPECT_EQ(journal, (Journal{"A:down", "A:up"}));
}

TEST_F(InputEvents, DragStartsAtTheThreshold) {
    struct Case {
        float move;
        Journal expected;
    };
    // 9 and 10 lie on either side of the threshold, and exactly 10 already drags. The move that
    // crosses it gives both begin and the first drag; a drag ends with up, then end, and no click.
    const Case cases[] = {
        {9.0f, {"A:down", "A:up", "A:click"}},
        {10.0f, {"A:down", "A:begin", "A:drag", "A:up", "A:end"}},
    };
    Panel("A", 100, 100)->AddComponent<Probe>();
    FrameLoop::Step(1.0f / 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        journal.clear();
        Press(PointerPhase::Down, {150, 150});
        Press(PointerPhase::Move, {150 + c.move, 150});
        Press(PointerPhase::Up, {150 + c.move, 150});
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(InputEvents, ThresholdScalesWithTheScreen) {
    // At twice the usual height of 1080 the threshold doubles from 10 to 20, so a move of 15 is
    // still no drag and one of 21 is.
    Screen::height = 2160;
    Panel("A", 100, 100)->AddComponent<Probe>();
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Move, {165, 150});
    EXPECT_EQ(journal, (Journal{"A:down"}));
    Press(PointerPhase::Move, {171, 150});
    EXPECT_EQ(journal.back(), "A:drag");
    // The height is shared by all tests. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached; a failing ASSERT would skip it.
    Screen::height = 1080;
}

TEST_F(InputEvents, HandlersAreFoundOnParentsAndTopmostWins) {
    GameObject* parent = Panel("Parent", 100, 100, 400, 400);
    parent->AddComponent<Probe>();
    // The child covers 100 to 200 on both axes, so the press at (150, 150) hits it first and the
    // search climbs to the Probe on Parent.
    Panel("Child", 0, 0, 100, 100, parent->transform()); // no handler of its own
    GameObject* cover = Panel("Cover", 300, 300, 100, 100);
    cover->AddComponent<ClickOnly>();
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {150, 150});
    Press(PointerPhase::Down, {350, 350}); // Cover comes later: drawn on top
    Press(PointerPhase::Up, {350, 350});
    // Cover lies within Parent's area, yet Parent hears nothing of the second tap.
    EXPECT_EQ(journal, (Journal{"Parent:down", "Parent:up", "Parent:click", "Cover:click"}));
}

TEST_F(InputEvents, HigherCanvasOrderIsHitFirst) {
    GameObject* top = RectTransform::CreateObject("TopCanvas");
    // The sorting order outranks creation order: Under is made later and covers the same area, but
    // its canvas stays at the default order.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Panel("Over", 100, 100, 200, 200, top->transform())->AddComponent<ClickOnly>();
    Panel("Under", 100, 100)->AddComponent<ClickOnly>(); // later, but on a lower canvas
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {150, 150});
    EXPECT_EQ(journal, (Journal{"Over:click"}));
}

TEST_F(InputEvents, SecondFingerCannotTakeADraggedObject) {
    Panel("A", 100, 100)->AddComponent<Probe>();
    Panel("B", 600, 100)->AddComponent<Probe>();
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150}, 0);
    // A move of 30 passes the threshold, so A is being dragged before the second finger lands.
    Press(PointerPhase::Move, {180, 150}, 0);
    Press(PointerPhase::Down, {160, 160}, 1); // lands on A while finger 0 drags it
    // This is well past the threshold too, yet the finger got no object when it landed, so there
    // is nothing to drag.
    Press(PointerPhase::Move, {200, 200}, 1);
    Press(PointerPhase::Up, {200, 200}, 1);
    Press(PointerPhase::Down, {650, 150}, 2); // B: a gesture of its own
    Press(PointerPhase::Move, {700, 150}, 2);
    Press(PointerPhase::Up, {700, 150}, 2);
    // Finger 0 lifts last, to show that its drag outlived both other gestures.
    Press(PointerPhase::Up, {180, 150}, 0);
    // Finger 1 lands on A while finger 0 drags it: A hears nothing of it.
    EXPECT_EQ(journal, (Journal{"A:down", "A:begin", "A:drag", "B:down", "B:begin", "B:drag", "B:up", "B:end", "A:up",
                                "A:end"}));
}

// A palm on the screen starts nothing; two children, a finger each, still play.
TEST_F(InputEvents, APalmStartsNothing) {
    struct Finger {
        float downAt; // seconds from the first finger
        int id;
        float x;
    };
    struct Case {
        const char* what;
        std::vector<Finger> fingers;
        Journal expected;
    };
    // In the first case the third finger makes a palm: A and B get an up with no click, and their
    // later moves and lifts add nothing. In the second the third finger is ignored as well, but it
    // comes late enough that the first two keep their gestures.
    const Case cases[] = {
        {"three within 60 ms: the first two are let go, the third starts nothing",
         {{0.0f, 0, 150}, {0.02f, 1, 650}, {0.04f, 2, 1150}},
         {"A:down", "B:down", "A:up", "B:up"}},
        {"three spread out: the third lands while two are down",
         {{0.0f, 0, 150}, {0.2f, 1, 650}, {0.4f, 2, 1150}},
         {"A:down", "B:down", "A:begin", "A:drag", "B:begin", "B:drag", "A:up", "A:end", "B:up", "B:end"}},
        {"two far apart in time both drag",
         {{0.0f, 0, 150}, {0.2f, 1, 650}},
         {"A:down", "B:down", "A:begin", "A:drag", "B:begin", "B:drag", "A:up", "A:end", "B:up", "B:end"}},
        {"two at once both drag",
         {{0.0f, 0, 150}, {0.0f, 1, 650}},
         {"A:down", "B:down", "A:begin", "A:drag", "B:begin", "B:drag", "A:up", "A:end", "B:up", "B:end"}},
    };
    Panel("A", 100, 100)->AddComponent<Probe>();
    Panel("B", 600, 100)->AddComponent<Probe>();
    Panel("C", 1100, 100)->AddComponent<Probe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLoop::Step(1.0f); // well apart from the case before
        journal.clear();
        float at = 0;
        for (const Finger& f : c.fingers) {
            // Steps only by the gap since the last landing: fingers at 0, 0.02 and 0.04 s give two
            // steps of 0.02 s. Fingers with the same time are pushed without a step between them
            // and land in one frame.
            if (f.downAt > at) FrameLoop::Step(f.downAt - at), at = f.downAt;
            Input::PushPointer(PointerPhase::Down, f.id, {f.x, 150});
        }
        // Lets the last landing be handled before the first move.
        FrameLoop::Step(1.0f / 60);
        // 40 is past the drag threshold. The moves come a frame apart in finger order, so A's
        // begin and drag both precede B's.
        for (const Finger& f : c.fingers) Press(PointerPhase::Move, {f.x + 40, 150}, f.id);
        for (const Finger& f : c.fingers) Press(PointerPhase::Up, {f.x + 40, 150}, f.id);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(InputEvents, GestureHandedToAnotherObjectGoesOnThere) {
    auto* holder = Panel("Holder", 100, 100)->AddComponent<Probe>();
    GameObject* member = Panel("Member", 600, 100);
    member->AddComponent<Probe>();
    holder->handTo = member;
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    // This single move gives Holder:begin, Member:begin and the first Member:drag, so the handover
    // already holds for the drag call of the same move. The pointer is never over Member, which
    // starts at x 600.
    Press(PointerPhase::Move, {200, 150});
    Press(PointerPhase::Move, {250, 150});
    Press(PointerPhase::Up, {250, 150});
    EXPECT_EQ(journal, (Journal{"Holder:down", "Holder:begin", "Member:begin", "Member:drag", "Member:drag",
                                "Member:up", "Member:end"}));
}

TEST_F(InputEvents, InactiveOrNonTargetGraphicsAreNotHit) {
    GameObject* a = Panel("A", 100, 100);
    a->AddComponent<ClickOnly>();
    GameObject* glass = Panel("Glass", 100, 100);
    // Glass is made after A and covers it, so it would take the tap if it were a target.
    glass->GetComponent<Graphic>()->raycastTarget = false;
    FrameLoop::Step(1.0f / 60);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {150, 150});
    // The second tap falls where A was, and must add nothing to the one click already noted.
    a->SetActive(false);
    Press(PointerPhase::Down, {150, 150});
    Press(PointerPhase::Up, {150, 150});
    EXPECT_EQ(journal, (Journal{"A:click"}));
}

TEST_F(InputEvents, BackKeyLastsOneFrame) {
    Input::PushKey(KeyCode::Escape);
    // A pushed key is not seen until the next step; it then counts as going down for one frame,
    // even though no release was pushed.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputEvents, KeysAreHeldUntilReleasedAndFeedTheHorizontalAxis) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal;
    };
    // Two keys for the same direction count once, giving 1 and not 2, and opposite keys cancel out
    // to 0.
    const Case cases[] = {
        {{}, 0.0f},
        {{KeyCode::LeftArrow}, -1.0f},
        {{KeyCode::D}, 1.0f},
        {{KeyCode::RightArrow, KeyCode::D}, 1.0f},
        {{KeyCode::A, KeyCode::RightArrow}, 0.0f},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) Input::PushKey(k);
        FrameLoop::Step(1.0f / 60);
        FrameLoop::Step(1.0f / 60); // still held a frame after going down
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        // An axis name the input does not know reads as 0, whatever is held.
        EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
        for (KeyCode k : c.held) {
            EXPECT_TRUE(Input::GetKey(k));
            EXPECT_FALSE(Input::GetKeyDown(k));
            // The release is handled in the step after this loop, so every key here is still
            // checked while held, and the next case starts with none down.
            Input::PushKeyUp(k);
        }
        FrameLoop::Step(1.0f / 60);
        for (KeyCode k : c.held) EXPECT_FALSE(Input::GetKey(k));
    }
}

TEST_F(InputEvents, ScreenPointOfUiObjectIsItsCentre) {
    GameObject* a = Panel("A", 100, 100, 200, 100);
    FrameLoop::Step(1.0f / 60);
    auto p = ScreenPointOf(a);
    ASSERT_TRUE(p);
    // The centre is the corner plus half the size: 100 + 200 / 2 = 200 across and 100 + 100 / 2 =
    // 150 up.
    EXPECT_NEAR(p->x, 200, 1e-3);
    EXPECT_NEAR(p->y, 150, 1e-3);
    EXPECT_FALSE(ScreenPointOf(GameObject::Create("NoCamera"))); // nothing sees it
}

} // namespace

namespace {

TEST_F(InputEvents, EveryTapIsHeardWhateverItPressedButNoDragPalmOrHeldPointer) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> fingers; // id, x; each moved by `move` before it lifts
        float move;
        std::vector<float> tapsAt; // x of each tap heard
    };
    // The x expected is where the finger lifts, so a wobble of 9 from 150 is heard at 159.
    // Position 900 is past B's right edge at 800, so nothing lies under it, yet a finger there
    // still counts towards the palm of three.
    const Case cases[] = {
        {"a tap on a thing", {{0, 150}}, 0, {150}},
        {"a tap on nothing", {{0, 900}}, 0, {900}},
        {"a wobble below the drag threshold", {{0, 150}}, 9, {159}},
        {"a drag", {{0, 150}}, 40, {}},
        {"a swipe over nothing", {{0, 900}}, 40, {}},
        {"a palm of three", {{0, 150}, {1, 650}, {2, 900}}, 0, {}},
        {"the game's own held pointer", {{EventSystem::FirstHeldPointerId, 150}}, 0, {}},
    };
    Panel("A", 100, 100)->AddComponent<Probe>();
    Panel("B", 600, 100)->AddComponent<Probe>();
    std::vector<float> heard;
    // With no subscriber object the handler stays for the whole table, so `heard` is emptied for
    // each case instead.
    EventSystem::Current().tapped.Subscribe(nullptr, [&](const PointerEventData& tap) { heard.push_back(tap.position.x); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLoop::Step(1.0f);
        heard.clear();
        for (const auto& [id, x] : c.fingers) Input::PushPointer(PointerPhase::Down, id, {x, 150});
        FrameLoop::Step(1.0f / 60);
        // With a move of 0 no move event is sent, so those cases are a plain down and up.
        for (const auto& [id, x] : c.fingers)
            if (c.move > 0) Press(PointerPhase::Move, {x + c.move, 150}, id);
        for (const auto& [id, x] : c.fingers) Press(PointerPhase::Up, {x + c.move, 150}, id);
        EXPECT_EQ(heard, c.tapsAt);
    }
}

TEST_F(InputEvents, AHeldPointerIsNoFingerForThePalmRuleOrTheFingerCount) {
    Panel("A", 100, 100)->AddComponent<Probe>();
    Panel("B", 600, 100)->AddComponent<Probe>();
    FrameLoop::Step(1.0f / 60);
    EventSystem& events = EventSystem::Current();
    const int held = EventSystem::FirstHeldPointerId;
    // Handed to the event system directly, this takes effect at once, without a frame step. At x
    // 1500 it is over neither panel, and the finger count stays 0.
    events.Process({PointerPhase::Down, held, {1500, 150}});
    EXPECT_EQ(events.PointerCount(), 0);
    // Two fingers at once beside the held pointer are two fingers, not a palm.
    Input::PushPointer(PointerPhase::Down, 0, {150, 150});
    Input::PushPointer(PointerPhase::Down, 1, {650, 150});
    FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(events.PointerCount(), 2);
    // Counted as a finger, the held pointer would bring the total to three, which could make these
    // two part of a palm.
    EXPECT_FALSE(events.IsPalm(0));
    EXPECT_FALSE(events.IsPalm(1));
    Press(PointerPhase::Move, {200, 150}, 0);
    Press(PointerPhase::Move, {700, 150}, 1);
    // Both drags begin as they would without the held pointer, and neither finger was let go
    // early.
    EXPECT_EQ(journal, (Journal{"A:down", "B:down", "A:begin", "A:drag", "B:begin", "B:drag"}));
}

} // namespace
