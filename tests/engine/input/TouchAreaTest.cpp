/*
 * Pointer taps against 2D box areas placed in a 3D world, followed from the screen to the click
 * handler. A test projects a world point to the screen through the fixture's camera, queues Down
 * and Up there through Input, and runs a frame after each. The handler then adds its object's name
 * to one shared list, and the tests check that list for who was hit, who was not and in what
 * order. Areas may be moved, scaled, resized, disabled or covered by UI between taps, and the next
 * tap must reflect the change.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenPoint.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Names in the order the clicks arrived. It outlives a single test, so SetUp empties it; a test
// that loops over cases must empty it between them as well.
std::vector<std::string> taps;

// Records the object that received the click, so a test can tell which of several overlapping
// candidates won.
class Tappable : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { taps.push_back(gameObject()->name()); }
};

/// The house camera: at (0, 5, −9.7), turned 22° down, looking along +z.
class InputTouchAreas : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own world and camera.
    void SetUp() override {
        taps.clear();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 5, -9.7f});
        cam->transform()->SetEulerAngles({22, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->isMainCamera = true;
    }
    // The box is a square centred on the object: size 2 at x 0 reaches from -1 to 1. The collider
    // and the click handler sit on the same object, so the recorded name is that of the area hit.
    GameObject* Area(const char* name, Vector3 at, float size = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {size, size};
        go->AddComponent<Tappable>();
        return go;
    }
    // Down and Up go to the same point but in separate frames, so the press is processed before
    // the release. A failed ASSERT leaves only this helper, not the calling test; the test then
    // fails on its own check of taps as well.
    void TapAt(const GameObject* go) {
        auto p = ScreenPointOf(go);
        ASSERT_TRUE(p);
        Input::PushPointer(PointerPhase::Down, 0, *p);
        FrameLoop::Step(1.0f / 60);
        Input::PushPointer(PointerPhase::Up, 0, *p);
        FrameLoop::Step(1.0f / 60);
    }
    // GameObject::Create is called without naming a world, so this member has to exist before
    // SetUp runs. It stays alive until the test's fixture is destroyed.
    World world;
    Camera* camera = nullptr;
};

TEST_F(InputTouchAreas, NearestAlongTheCameraRayIsHit) {
    // Far spans x -1 to 1 and y 0 to 2 at z 3; Near spans only x -0.25 to 0.25 and y 0.75 to 1.25
    // at z 0.
    Area("Far", {0, 1, 3}, 2.0f);
    GameObject* near = Area("Near", {0, 1, 0}, 0.5f);
    FrameLoop::Step(1.0f / 60);
    TapAt(near);
    EXPECT_EQ(taps, (std::vector<std::string>{"Near"}));
    // A point of Far that Near does not cover reaches Far.
    auto edge = camera->WorldToScreenPoint({0.9f, 1.9f, 3});
    // The line from the camera to (0.9, 1.9, 3) passes z 0 at about (0.69, 2.63), well outside
    // Near, so Far is the only area on it.
    Input::PushPointer(PointerPhase::Down, 0, {edge.x, edge.y});
    FrameLoop::Step(1.0f / 60);
    Input::PushPointer(PointerPhase::Up, 0, {edge.x, edge.y});
    FrameLoop::Step(1.0f / 60);
    // Near is already in the list from the first tap, so a second tap that reached nothing would
    // leave "Near" at the back and fail here.
    EXPECT_EQ(taps.back(), "Far");
}

TEST_F(InputTouchAreas, UiIsAboveTheWorld) {
    GameObject* world3d = Area("Prop", {0, 1, 0}, 2.0f);
    FrameLoop::Step(1.0f / 60);
    // The point is taken before the button exists, because it also decides where the button goes.
    auto p = ScreenPointOf(world3d);
    ASSERT_TRUE(p);
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = RectTransform::CreateObject("Button", canvas->transform());
    auto* rt = static_cast<RectTransform*>(button->transform());
    // With both anchors on the canvas's lower left corner, the size delta is the full size, 100 by
    // 100, and the anchored position is measured from that corner. This lets the prop's screen
    // point serve directly as the button's position.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition(*p);
    button->AddComponent<Graphic>();
    button->AddComponent<Tappable>();
    FrameLoop::Step(1.0f / 60);
    // Neither the prop nor the camera has moved, so this tap lands on the point now under the
    // button. Exactly one name is expected: the prop behind must not get the click too.
    TapAt(world3d);
    EXPECT_EQ(taps, (std::vector<std::string>{"Button"}));
}

TEST_F(InputTouchAreas, DisabledAreaAndScaledArea) {
    GameObject* a = Area("A", {0, 1, 0}, 1.0f);
    FrameLoop::Step(1.0f / 60);
    auto off = camera->WorldToScreenPoint({0.9f, 1, 0}); // outside a 1 m square, inside a 2 m one
    // Taps a free screen point; TapAt can't be used here, since it aims at an object's own point
    // and could not miss on purpose.
    auto tapAt = [&](Vector3 s) {
        Input::PushPointer(PointerPhase::Down, 0, {s.x, s.y});
        FrameLoop::Step(1.0f / 60);
        Input::PushPointer(PointerPhase::Up, 0, {s.x, s.y});
        FrameLoop::Step(1.0f / 60);
    };
    tapAt(off);
    EXPECT_TRUE(taps.empty());
    // The half width grows from 0.5 to 1, so x 0.9 is now inside. No frame runs between the change
    // and the next press, so the hit test has to see the new scale at once.
    a->transform()->SetLocalScale({2, 2, 2});
    tapAt(off);
    EXPECT_EQ(taps.size(), 1u);
    a->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // The centre would be hit if the collider were enabled. The count staying at 1 shows that this
    // tap added nothing.
    tapAt(camera->WorldToScreenPoint({0, 1, 0}));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(InputTouchAreas, AnAreaIsFoundWhereItIsNowAfterAnyChange) {
    // Each area once missed by a finger, then changed so that the same
    // screen point lies on it: the next tap must find it there.
    struct Case {
        const char* what;
        float tapX; // world x on the area's row, outside it as first made
        // The lambdas capture nothing, so they convert to plain function pointers. All take the
        // same three arguments and use just the one they change.
        void (*change)(Transform* holder, Transform* other, BoxCollider2D* box);
    };
    // For a 1 by 1 box the edge is at 0.5. Scale 4 or size 4 moves it to 2, past 1.5; turning by
    // 45 degrees puts a corner at about 0.71, past 0.65. The offset and the two moves centre the
    // box on 1.5. Passing false to SetParent keeps the local pose, so the area takes up the new
    // holder's place instead of staying where it was.
    const Case cases[] = {
        {"holder moved", 1.5f, [](Transform* h, Transform*, BoxCollider2D*) { h->SetPosition({1.5f, 1, 0}); }},
        {"holder scaled", 1.5f, [](Transform* h, Transform*, BoxCollider2D*) { h->SetLocalScale({4, 4, 4}); }},
        {"holder turned", 0.65f, [](Transform* h, Transform*, BoxCollider2D*) { h->SetEulerAngles({0, 0, 45}); }},
        {"size set", 1.5f, [](Transform*, Transform*, BoxCollider2D* b) { b->size = {4, 4}; }},
        {"offset set", 1.5f, [](Transform*, Transform*, BoxCollider2D* b) { b->offset = {1.5f, 0}; }},
        {"moved to another holder", 1.5f,
         [](Transform*, Transform* o, BoxCollider2D* b) { b->transform()->SetParent(o, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taps.clear();
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetPosition({0, 1, 0});
        GameObject* other = GameObject::Create("Other");
        other->transform()->SetPosition({1.5f, 1, 0});
        // The area is a child, so the changes to the holder reach the collider only through its
        // parent's transform.
        GameObject* area = GameObject::Create("Area", holder->transform());
        auto* box = area->AddComponent<BoxCollider2D>();
        area->AddComponent<Tappable>();
        FrameLoop::Step(1.0f / 60);
        const Vector3 s = camera->WorldToScreenPoint({c.tapX, 1, 0});
        auto tap = [&] {
            Input::PushPointer(PointerPhase::Down, 0, {s.x, s.y});
            FrameLoop::Step(1.0f / 60);
            Input::PushPointer(PointerPhase::Up, 0, {s.x, s.y});
            FrameLoop::Step(1.0f / 60);
        };
        // The miss proves the point starts outside, and it also makes the input system look at the
        // area in its old place before the change.
        tap();
        EXPECT_TRUE(taps.empty());
        c.change(holder->transform(), other->transform(), box);
        tap();
        EXPECT_EQ(taps, (std::vector<std::string>{"Area"}));
        // Both must go before the next case, or an area left at x 1.5 would catch its first tap,
        // which has to miss. The area hangs under one or the other, depending on whether the case
        // moved it.
        Object::DestroyImmediate(holder);
        Object::DestroyImmediate(other);
    }
}

} // namespace
