/*
 * Runs the menu's moving decorations in a simulated world and checks where each one stands at
 * chosen moments. The base fixture registers the components and seeds the random generator; a test
 * then creates objects, fills in fields and steps frames of fixed length before reading positions,
 * angles or state. Fields are set before the first frame runs, so the motion starts with them in
 * place. A second fixture builds on the first for travellers that cross a path, hide for a pause
 * and cross again. Time is advanced by stepping, not by sleeping, so expected values follow from
 * frame counts, and tolerances allow for about a frame of motion.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/menu/ButtonPlay.h"
#include "game/menu/ButtonScale.h"
#include "game/menu/ChangeRoomUI.h"
#include "game/menu/MenuCloud.h"
#include "game/menu/MenuEnviroment.h"
#include "game/menu/MenuNavigation.h"
#include "game/menu/MenuObject.h"
#include "game/menu/MenuObjectSpin.h"
#include "game/ui/BramwickCurtain.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Frame limits in the tests are counted at this rate: a delay of 0.5 s is 30 frames, one of 1 s is
// 60.
constexpr float Frame = 1.0f / 60.0f;

class MenuDecorations : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        // The cloud and traveller tests depend on drawn values. A fixed seed gives each run the
        // same draws, so checks such as how often a side came up do not vary from run to run.
        engine::Random::InitState(7);
    }
    static void Seconds(float s) { engine::FrameLoop::RunSeconds(s, Frame); }
    static void Frames(int n) { engine::FrameLoop::Run(n, Frame); }
    /// The z angle of a local rotation, in (-180, 180].
    static float Roll(const engine::Transform* t) {
        // A small negative roll can read as an angle just below 360: 350 becomes -10, so swings to
        // either side of rest compare as signed numbers.
        float z = t->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    engine::World world;
};

TEST_F(MenuDecorations, PanningMovesTheCameraAgainstTheFingerWithinItsLimits) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->isMainCamera = true;
    cam->transform()->SetLocalPosition({5, 3, -11});
    auto* nav = GameObject::Create("World")->AddComponent<MenuNavigation>();
    nav->minScroll = 4;
    nav->maxScroll = 8;
    Frames(1);
    // No field hands the camera over; the component has found it by itself after one frame.
    ASSERT_EQ(nav->camera(), cam);
    // The cases share one camera, so each starts where the last one ended and their order matters.
    // A pixel of drag moves the view 0.01 units the other way: from 5, -100 gives 6, then 50 gives
    // 5.5. Then -1000 would reach 15.5 and is held at 8, and 2000 would take it from 8 to -12 and
    // is held at 4.
    struct Case {
        float deltaX, expectedX;
    } cases[] = {
        {-100, 6},   // finger to the left: the view moves on to the right
        {50, 5.5f},  // and back
        {-1000, 8},  // past maxScroll: held there
        {-10, 8},    //   and stays there
        {2000, 4},   // past minScroll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltaX);
        engine::PointerEventData drag;
        drag.delta = {c.deltaX, 37};
        nav->OnDrag(drag);
        const Vector3 p = cam->transform()->localPosition();
        EXPECT_NEAR(p.x, c.expectedX, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 3); // vertical finger motion is ignored
        EXPECT_FLOAT_EQ(p.z, -11);
    }
}

TEST_F(MenuDecorations, AHopRisesAndFallsAndTheNextOneStartsADelayAfterIt) {
    GameObject* go = GameObject::Create("Frog");
    go->transform()->SetPosition({2, 1, 0});
    go->AddComponent<MenuObject>()->delay = 1.0f;
    auto y = [go] { return go->transform()->position().y; };
    Seconds(0.95f);
    EXPECT_FLOAT_EQ(y(), 1);
    Seconds(0.25f); // 1.2 s: at the top
    EXPECT_NEAR(y(), 1.3f, 0.06f); // within a frame of the top
    Seconds(0.25f); // 1.45 s: back down, waiting
    EXPECT_NEAR(y(), 1.0f, 1e-4f);
    Seconds(0.5f); // 1.95 s
    EXPECT_NEAR(y(), 1.0f, 1e-4f);
    Seconds(0.15f); // 2.1 s: the second hop started at 2 s, not at 2.4 s
    EXPECT_GT(y(), 1.1f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2);
}

TEST_F(MenuDecorations, ASpinTurnsTenDegreesASecondAboutItsOwnY) {
    GameObject* go = GameObject::Create("Top");
    go->transform()->SetLocalEulerAngles({-90, 0, 0}); // its y points at the viewer
    go->AddComponent<MenuObjectSpin>();
    const Vector3 axis = go->transform()->up();
    Seconds(3.0f);
    EXPECT_NEAR(Vector3::Angle(go->transform()->up(), axis), 0, 0.1f);
    // Forward is at right angles to the spin axis, so the angle it sweeps equals the turn itself:
    // 3 s at 10 degrees a second is 30. The check on up before this shows that the axis did not
    // tilt.
    const Vector3 start = engine::Quaternion::Euler(-90, 0, 0) * Vector3::forward();
    EXPECT_NEAR(Vector3::Angle(go->transform()->forward(), start), 30, 0.5f);
}

TEST_F(MenuDecorations, ACloudStartsInRangeDriftsLeftAndReentersAtMaxXWithNewHeightAndSpeed) {
    GameObject* go = GameObject::Create("Cloud");
    auto* cloud = go->AddComponent<MenuCloud>();
    cloud->minX = -2;
    cloud->maxX = 2;
    Frames(1);
    EXPECT_GE(cloud->currentX(), -2);
    EXPECT_LE(cloud->currentX(), 2);
    EXPECT_FLOAT_EQ(go->transform()->position().z, MenuCloud::Depth);
    int wraps = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const float before = cloud->currentX();
        // Speed is read before the step because a wrap draws a new one; the distance covered in
        // this frame belongs to the old speed.
        const float speed = cloud->currentSpeed();
        EXPECT_TRUE(speed == 1 || speed == 2 || speed == 3) << speed;
        Frames(1);
        const Vector3 p = go->transform()->position();
        EXPECT_FLOAT_EQ(p.x, cloud->currentX());
        EXPECT_FLOAT_EQ(p.y, cloud->currentY());
        EXPECT_GE(p.y, 15);
        EXPECT_LE(p.y, 25);
        // Drift only lowers x, so a rise can only be a re-entry on the right.
        if (cloud->currentX() > before) {
            ++wraps;
            EXPECT_LT(before - speed * Frame, -2.0f + 1e-4f); // it left at minX
            EXPECT_FLOAT_EQ(cloud->currentX(), 2);           // and came back at maxX
        } else {
            EXPECT_NEAR(before - cloud->currentX(), speed * Frame, 1e-4f);
        }
    }
    // At the slowest speed a full width takes 4 s, which puts the fifth wrap right at the end of
    // the run; asking for four keeps that borderline one out.
    EXPECT_GE(wraps, 4); // 20 s over 4 units at 1–3 units a second
}

class MenuTraveller : public MenuDecorations {
protected:
    MenuEnviroment* Make(float maxDelay) {
        GameObject* go = GameObject::Create("Car");
        // The renderer sits on a child of the moving object, so its enabled flag tells whether the
        // traveller hides what lies below it.
        view = GameObject::Create("Body", go->transform())->AddComponent<engine::MeshRenderer>();
        auto* t = go->AddComponent<MenuEnviroment>();
        // The left path runs towards positive x and the right one towards negative x, at different
        // depths, so a position also tells which path was taken. Either is about 20 units long; in
        // 2 s that is some 10 units a second, or 0.17 a frame.
        t->leftPath = {{-10, 0, 0}, {0, 0, 1}, {10, 0, 0}};
        t->rightPath = {{10, 0, 5}, {0, 0, 6}, {-10, 0, 5}};
        t->maxDelay = maxDelay;
        t->timeTravel = 2;
        return t;
    }
    engine::MeshRenderer* view = nullptr;
};

TEST_F(MenuTraveller, ItWaitsHiddenThenCrossesItsPathFacingAheadAndStartsAgain) {
    MenuEnviroment* t = Make(0.5f);
    Frames(1);
    EXPECT_FALSE(view->enabled());
    ASSERT_TRUE(t->isWaiting());
    int frames = 0;
    while (!t->isCrossing() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(t->isCrossing());
    // A delay of 0.5 s is 30 frames; one more is allowed for the frame in which the start is
    // noticed.
    EXPECT_LE(frames, 31); // at most maxDelay
    EXPECT_TRUE(view->enabled());
    // The side is drawn at random, so the expected start and heading are picked from it, and the
    // later checks multiply by the direction to hold for both paths.
    const bool left = t->side() == 0;
    const float direction = left ? 1.0f : -1.0f;
    const Vector3 start = left ? Vector3{-10, 0, 0} : Vector3{10, 0, 5};
    EXPECT_LT(Vector3::Distance(t->transform()->position(), start), 0.5f);
    Seconds(1.0f); // halfway through a linear crossing: the middle point
    EXPECT_NEAR(t->transform()->position().x, 0, 0.5f);
    EXPECT_GT(Vector3::Dot(t->transform()->forward(), {direction, 0, 0}), 0.95f);
    const float lastX = t->transform()->position().x;
    Seconds(0.5f);
    EXPECT_GT((t->transform()->position().x - lastX) * direction, 0); // always onwards
    // The waits since the crossing was seen add up to 1 + 0.5 + 0.52 = 2.02 s, just over the
    // travel time of 2 s.
    Seconds(0.52f); // arrived at the path's end: hidden again, the next crossing pending
    EXPECT_FALSE(view->enabled());
    EXPECT_TRUE(t->isWaiting());
    // Longer than the largest possible pause of 0.5 s, yet far shorter than a crossing, so the
    // traveller must be under way whatever delay was drawn.
    Seconds(0.55f);
    EXPECT_TRUE(t->isCrossing());
}

TEST_F(MenuTraveller, BothSidesComeUpAndNoPauseIsLongerThanMaxDelay) {
    MenuEnviroment* t = Make(1.0f);
    Frames(1);
    int sides[2] = {0, 0};
    int waited = 0, longest = 0;
    // One minute of frames. A pause of at most 1 s and a crossing of 2 s make a cycle of at most
    // about 3 s, so some twenty crossings are seen, enough for both sides to come up.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const bool wasCrossing = t->isCrossing();
        Frames(1);
        // Counts the frames of the current pause; it is compared and cleared when a crossing
        // begins. A full pause of 1 s gives 60 frames, and the limit of 61 allows one more.
        if (t->isWaiting()) ++waited;
        if (!wasCrossing && t->isCrossing()) {
            ++sides[t->side()];
            longest = std::max(longest, waited);
            waited = 0;
        }
    }
    EXPECT_GT(sides[0], 2);
    EXPECT_GT(sides[1], 2);
    EXPECT_LE(longest, 61);
    EXPECT_GT(longest, 20); // the pauses are drawn, not all zero
}

TEST_F(MenuTraveller, DestroyedItsMovementAndPendingStartAreKilled) {
    for (float maxDelay : {0.0f, 5.0f}) {
        SCOPED_TRACE(maxDelay);
        MenuEnviroment* t = Make(maxDelay);
        // With no delay, three frames are enough to be crossing; with up to 5 s, one frame leaves
        // the start still pending. Both states must be cleaned up on destruction, or a tween would
        // go on running for an object that is gone.
        Frames(maxDelay == 0 ? 3 : 1);
        EXPECT_EQ(engine::TweenManager::Get().ActiveCount(), 1); // the crossing or its pending start
        engine::Object::Destroy(t->gameObject());
        Frames(1);
        EXPECT_EQ(engine::TweenManager::Get().ActiveCount(), 0);
    }
}

TEST_F(MenuDecorations, PlayButtonWigglesForNineStepsAfterItsDelayAndRepeatsEveryThreeSeconds) {
    GameObject* go = GameObject::Create("Icon");
    auto* play = go->AddComponent<ButtonPlay>();
    play->delay = 0.5f;
    engine::Transform* t = go->transform();
    Seconds(0.49f);
    EXPECT_EQ(play->wiggleCount(), 0);
    EXPECT_NEAR(Roll(t), 0, 1e-3f);
    // The steps last 0.1 s each, so every sample falls at the end of one, where the roll has
    // reached its target. The first two targets are equal: the icon holds at -10 for a step.
    struct Sample {
        float at;   // seconds after the wiggle began
        float roll; // degrees
    } samples[] = {{0.1f, -10}, {0.2f, -10}, {0.3f, 10}, {0.4f, -10}, {0.5f, 10}, {0.6f, -10}, {0.7f, 10},
                   {0.8f, -10}, {0.9f, 0}};
    // Tracks the time since creation, so each wait is only the difference to the next sample: the
    // first is 0.5 + 0.1 - 0.49 = 0.11 s.
    float now = 0.49f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        Seconds(0.5f + s.at - now);
        now = 0.5f + s.at;
        EXPECT_EQ(play->wiggleCount(), 1);
        EXPECT_NEAR(Roll(t), s.roll, 4.0f); // a frame of motion is 3.3 degrees
    }
    Seconds(3.4f - now); // 3.4 s: still resting
    EXPECT_EQ(play->wiggleCount(), 1);
    Seconds(0.15f); // the second began at 3.5 s
    EXPECT_EQ(play->wiggleCount(), 2);
    // Six seconds hidden and six shown would each hold two more wiggles if the loop had survived,
    // so an unchanged count proves that it needs an explicit restart.
    go->SetActive(false);
    Seconds(6.0f);
    go->SetActive(true);
    Seconds(6.0f);
    EXPECT_EQ(play->wiggleCount(), 2); // hidden, the loop ended
    play->StartAnimatingIcon();
    Seconds(0.45f);
    EXPECT_EQ(play->wiggleCount(), 2); // the first wait again
    Seconds(0.1f);
    EXPECT_EQ(play->wiggleCount(), 3);
}

TEST_F(MenuDecorations, ABreathingButtonFollowsTheClock) {
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<ButtonScale>();
    Seconds(1.3f);
    // The scale follows the global clock, not the button's age, so the expected value uses the
    // clock as the last frame left it. The two axes are a quarter cycle apart: when x is at 1.02,
    // y is at 1.
    const float time = engine::Time::time();
    const Vector3 s = go->transform()->localScale();
    EXPECT_NEAR(s.x, 1 + 0.02f * std::cos(6 * time), 1e-5f);
    EXPECT_NEAR(s.y, 1 + 0.02f * std::sin(6 * time), 1e-5f);
    EXPECT_FLOAT_EQ(s.z, 1);
}

TEST_F(MenuDecorations, TheCloudOverlayShowsAtCreationAndGoesOnceItsCloudsAreOut) {
    GameObject* canvas = engine::RectTransform::CreateObject("Canvas", nullptr);
    GameObject* group = engine::RectTransform::CreateObject("Group", canvas->transform());
    group->SetActive(false);
    // The batch keeps the overlay from starting until its clouds and group are wired. The group,
    // switched off above, is on straight after the batch, before a frame has run.
    world.BeginBatch();
    auto* overlay = GameObject::Create("Overlay")->AddComponent<ChangeRoomUI>();
    // Pointers to the overlay's own fields, so one loop can fill them and the last one can read
    // the clouds back through them.
    engine::Ref<engine::RectTransform>* slots[] = {&overlay->cloud_1, &overlay->cloud_2, &overlay->cloud_3,
                                                   &overlay->cloud_4, &overlay->cloud_5};
    for (int i = 0; i < 5; ++i)
        *slots[i] = static_cast<engine::RectTransform*>(
            engine::RectTransform::CreateObject("Cloud", group->transform())->transform());
    overlay->group = group;
    world.EndBatch();
    EXPECT_TRUE(group->activeSelf());
    overlay->Show();
    Seconds(0.9f);
    EXPECT_TRUE(group->activeSelf());
    Seconds(0.15f);
    EXPECT_FALSE(group->activeSelf());
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR((*slots[i])->anchoredPosition.x, BramwickCurtain::OpenPositions[i].x, 0.5f);
        EXPECT_NEAR((*slots[i])->anchoredPosition.y, BramwickCurtain::OpenPositions[i].y, 0.5f);
    }
}

} // namespace
