/*
 * Drives the character dock's slider with a simulated finger and checks the strip's height, the
 * handle's stretch and whether the dock counts as open. Drags are written in world units and
 * converted to pixels. Grab, DragTo and Release belong together in that order, since DragTo
 * measures from the point Grab stored. The strip rests at 0 when closed and at its expanded
 * position, 0.83 in these tests, when open. dockOpened changes at once while the strip moves over
 * time, so tests wait before they read its height.
 */
#include <cmath>

#include "engine/time/Time.h"
#include "services/config/GameConfig.h"
#include "tests/game/GameFixture.h"
#include "tests/game/characters/DockFixture.h"

using namespace charactertest;
using engine::PointerPhase;
using engine::Vector2;

namespace {

class DockSlider : public DockFixture {
protected:
    void SetUp() override {
        // The camera, slider and buttons have to exist before the scale below can be measured.
        DockFixture::SetUp();
        MakeDock(3);
        // Pixels per world unit at the handle's depth, as the slider measures it.
        float depth = slider->transform()->position().z - camera->transform()->position().z;
        // At distance d a camera with a 60 degree field of view sees 2 * d * tan(30°) units in
        // height, spread over 1080 pixels. At a depth of 10 that is about 11.5 units, or 93.5
        // pixels per unit.
        pixelsPerUnit = 1080.0f / (2 * depth * std::tan(engine::Mathf::Deg2Rad * 30));
    }
    float StripY() const { return slider->dockTransform->localPosition().y; }
    /// The handle rises and falls with the strip.
    Vector2 Handle() const { return ScreenOf(slider->transform()->position()); }
    void TapHandle() { Tap(Handle()); }
    /// Presses the handle and starts the drag past the threshold; travel counts from there.
    void Grab() {
        Vector2 at = Handle();
        Finger(PointerPhase::Down, at);
        grabbed = at - Vector2{0, 12};
        finger = grabbed;
        Finger(PointerPhase::Move, finger);
    }
    /// Moves the finger to `units` above where the drag started, in five moves.
    void DragTo(float units) {
        // The target counts from the grab point, not from the finger's last position: DragTo(0.3)
        // followed by DragTo(-0.05) moves down by 0.35.
        Vector2 to = grabbed + Vector2{0, units * pixelsPerUnit};
        Vector2 from = finger;
        for (int i = 1; i <= 5; ++i) Finger(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / 5));
        finger = to;
    }
    // Lifts the finger where it last was, so the release adds no travel of its own.
    void Release() { Finger(PointerPhase::Up, finger); }

    Vector2 grabbed, finger;
    float pixelsPerUnit = 0;
};

TEST_F(DockSlider, TapsToggleTheDockWithTheirSounds) {
    TapHandle();
    EXPECT_TRUE(slider->dockOpened);
    EXPECT_TRUE(Played(sounds->OpenWindow.get()));
    Seconds(0.6f);
    EXPECT_NEAR(StripY(), slider->expandedPositionValue(), 1e-3f);
    // With the dock open each button's view stands at its own posY; closed, they all sink to the
    // shared hidden position.
    for (CharacterSelectionButton* b : buttons) EXPECT_NEAR(b->view->localPosition().y, b->posY, 1e-3f);

    TapHandle();
    EXPECT_FALSE(slider->dockOpened);
    EXPECT_TRUE(Played(sounds->ParentalGateWrongButton.get()));
    Seconds(0.6f);
    EXPECT_NEAR(StripY(), 0, 1e-3f);
    for (CharacterSelectionButton* b : buttons)
        EXPECT_NEAR(b->view->localPosition().y, CharacterSelectionButton::hiddenVerticalPosition, 1e-3f);
}

struct DragCase {
    const char* name;
    bool startOpen;
    float firstUnits;  // finger travel up (negative: down) before the turn
    float thenUnits;   // travel after it, from the turn
    bool openAfter;
};

// The net travel decides, not the last direction or the strip's height. In the third case 0.3 -
// 0.35 leaves -0.05, so the dock closes although the strip is still near the top; in the fourth
// 0.5 - 0.6 leaves -0.1.
TEST_F(DockSlider, ADragOpensWhenItWentUpOnTheWhole) {
    const DragCase cases[] = {
        {"up a little from closed", false, 0.3f, 0, true},
        {"down a little from open", true, -0.2f, 0, false},
        {"down, though still near the top", true, 0.3f, -0.35f, false},
        {"up then back below the start", false, 0.5f, -0.6f, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dock, so a tap first brings it to the wanted start, and the second
        // that follows lets the movement finish.
        if (c.startOpen != slider->dockOpened) TapHandle();
        Seconds(1);
        Grab();
        DragTo(c.firstUnits);
        DragTo(c.firstUnits + c.thenUnits);
        Release();
        EXPECT_EQ(slider->dockOpened, c.openAfter); // the release is no tap: no second toggle
        Seconds(0.6f);
        EXPECT_NEAR(StripY(), c.openAfter ? slider->expandedPositionValue() : 0.0f, 1e-3f);
        // The tolerance leaves room for the idle wobble of 0.02, which runs again after the
        // release.
        EXPECT_NEAR(slider->dragger->localScale().x, 1, 0.03f);
    }
}

TEST_F(DockSlider, ATapRightAfterADragTogglesWhileTheHandleStillSpringsBack) {
    for (const float upUnits : {0.3f, -0.3f}) {
        SCOPED_TRACE(upUnits > 0 ? "opened by a drag, tapped shut" : "closed by a drag, tapped open");
        // A drag up needs a closed dock to start from and a drag down an open one; the tap happens
        // only when the present state is the wrong one.
        if ((upUnits < 0) != slider->dockOpened) TapHandle();
        Seconds(1);
        Grab();
        DragTo(upUnits);
        Release();
        const bool afterDrag = slider->dockOpened;
        ASSERT_EQ(afterDrag, upUnits > 0);
        Seconds(0.1f); // the handle's elastic spring-back runs for half a second
        TapHandle();
        EXPECT_EQ(slider->dockOpened, !afterDrag);
        Seconds(1);
    }
}

TEST_F(DockSlider, TheStripFollowsTheFingerBetweenItsEnds) {
    Grab();
    // The strip is tilted by 22 degrees, so a rise of 0.4 moves it by 0.4 * cos(22°), about 0.371.
    DragTo(0.4f);
    // The strip slides along its own (tilted) up: it takes the finger's world rise.
    EXPECT_NEAR(StripY(), 0.4f * std::cos(engine::Mathf::Deg2Rad * 22), 0.01f);
    // Such a tight tolerance holds only while the idle wobble is off, as it is with the finger on
    // the handle.
    EXPECT_NEAR(slider->dragger->localScale().x, 1, 1e-4f); // no stretch inside the range
    Release();
}

TEST_F(DockSlider, PulledBelowTheBottomTheHandleSquashesAndPastTwoUnitsTheDragEnds) {
    TapHandle();
    Seconds(1);
    Grab();
    // The dock starts open, so 0.83 of the way down is used up by the strip and the remaining unit
    // goes into the handle. A stretch of 0.5 makes it 1.5 wide and, at half that rate, 0.75 high.
    DragTo(-0.83f - 1.0f); // one unit below the bottom: stretch 0.5
    EXPECT_NEAR(StripY(), 0, 1e-4f);
    EXPECT_NEAR(slider->dragger->localScale().x, 1.5f, 0.03f);
    EXPECT_NEAR(slider->dragger->localScale().y, 0.75f, 0.02f);
    EXPECT_TRUE(slider->dockOpened);
    // 2.1 units below the bottom is past the limit of two, so the drag ends with the finger still
    // down.
    DragTo(-0.83f - 2.1f);
    EXPECT_FALSE(slider->dockOpened); // ended at once, closed
    Vector3 scale = slider->dragger->localScale();
    // The finger goes on, but these moves and the release belong to no drag any more: they must
    // neither stretch the handle nor toggle the dock.
    DragTo(-4);
    Release();
    EXPECT_FALSE(slider->dockOpened);
    Seconds(0.02f);
    EXPECT_LE(slider->dragger->localScale().x, scale.x); // the finger no longer stretches it
    Seconds(0.6f);
    EXPECT_NEAR(slider->dragger->localScale().x, 1, 0.03f);
}

TEST_F(DockSlider, PulledWellAboveTheTopTheDragEndsAndOpens) {
    Grab();
    // From closed, 0.3 beyond the top stretches the handle and the drag goes on; 0.5 beyond it
    // ends the drag. The limit upwards is thus much nearer than the one downwards.
    DragTo(0.83f + 0.3f);
    EXPECT_NEAR(StripY(), 0.83f, 1e-4f);
    EXPECT_LT(slider->dragger->localScale().x, 1.0f); // narrower and taller
    EXPECT_GT(slider->dragger->localScale().y, 1.0f);
    // The strip is already at the top, yet the dock counts as open only once the drag has ended.
    EXPECT_FALSE(slider->dockOpened);
    DragTo(0.83f + 0.5f);
    EXPECT_TRUE(slider->dockOpened);
    Release();
    EXPECT_TRUE(slider->dockOpened);
}

TEST_F(DockSlider, ChangingRoomClosesTheDockSilently) {
    TapHandle();
    Seconds(1);
    scene->ChangeRoom(1);
    EXPECT_FALSE(slider->dockOpened);
    // This is the sound a closing tap plays, so its absence shows that the room change takes a
    // different way.
    EXPECT_FALSE(Played(sounds->ParentalGateWrongButton.get()));
    Seconds(1.1f);
    EXPECT_NEAR(StripY(), 0, 1e-3f);
}

TEST_F(DockSlider, ClosingAsksForTheDockInterstitialOnlyWithTheFlag) {
    // The flag is static and outlives the test, so its value is put back at the end.
    bool saved = services::GameConfig::ShowAdsDock;
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        std::vector<std::string> requests;
        // An ad manager may already exist. It is destroyed, given a frame to go, and the singleton
        // is reset before the recording one takes its place.
        if (services::AdManager* made = services::AdManager::Instance()) engine::Object::Destroy(made->gameObject());
        Frames(1);
        services::AdManager::ResetForTests();
        auto* ads = GameObject::Create("Ads")->AddComponent<gametest::RecordingAdManager>();
        ads->journal = &requests;
        services::GameConfig::ShowAdsDock = flag;
        // The first tap opens and the second closes. A single entry in the list shows that only
        // the closing asked for an ad.
        TapHandle();
        Seconds(0.6f);
        TapHandle();
        EXPECT_EQ(requests, flag ? std::vector<std::string>{"ShowAd Interstitial dock"} : std::vector<std::string>{});
        // The recorder holds a pointer to this pass's list, so it has to be gone before the list
        // is.
        engine::Object::Destroy(ads->gameObject());
        Frames(1);
    }
    services::GameConfig::ShowAdsDock = saved;
}

TEST_F(DockSlider, TheIntroductionHidesTheStripAndBringsItBackClosed) {
    slider->HideDockForIntroduction();
    EXPECT_NEAR(StripY(), CharacterSelectionDockSlider::IntroductionPosition, 1e-4f);
    // Set by hand, so that the closed state found afterwards must come from
    // ShowDockAfterIntroduction.
    slider->dockOpened = true;
    slider->ShowDockAfterIntroduction();
    EXPECT_FALSE(slider->dockOpened);
    Seconds(0.45f);
    EXPECT_NEAR(StripY(), CharacterSelectionDockSlider::IntroductionPosition, 1e-4f); // waits 0.5 s first
    Seconds(0.6f);
    EXPECT_NEAR(StripY(), 0, 1e-3f);
}

TEST_F(DockSlider, TheIdleHandleWobbles) {
    Seconds(0.3f);
    float t = engine::Time::time();
    // Width follows the cosine and height the sine of the same angle, so they swing a quarter turn
    // apart, by 0.02 either way, about once a second. At t = 0 the handle would be 1.02 wide and 1
    // high.
    EXPECT_NEAR(slider->dragger->localScale().x, 1 + 0.02f * std::cos(6 * t), 1e-4f);
    EXPECT_NEAR(slider->dragger->localScale().y, 1 + 0.02f * std::sin(6 * t), 1e-4f);
}

} // namespace
