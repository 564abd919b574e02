/*
 * Feeds finger events to a HoldToOpenButton and watches its ring, its hint and the number of times
 * it reports a hold. The fixture builds the button under a canvas and counts openings through a
 * subscription. One test follows a complete hold; the other plays gestures that must not open
 * anything and tells those that earn a hint from those that don't. Events are pushed first and
 * take a frame to be seen, so time has to run before a check.
 */
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScreenPoint.h"
#include "engine/tween/Tweens.h"
#include "game/ui/HoldToOpenButton.h"
#include "tests/game/GameFixture.h"

using engine::PointerPhase;
using engine::Vector2;

namespace gametest {
namespace {

/// The settings button as the play scene lays it out: a ring and a hint under it.
class GameHoldToOpenButton : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* canvas = engine::RectTransform::CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::RectTransform::CreateObject("SettingsButton", canvas->transform());
        Rect(go)->sizeDelta = {150, 150};
        go->AddComponent<engine::ui::Image>();
        engine::GameObject* ringObject = engine::RectTransform::CreateObject("Ring", go->transform());
        auto* ring = ringObject->AddComponent<engine::ui::Image>();
        // The ring lies over the button, so it must not catch the finger meant for the button's
        // own image.
        ring->raycastTarget = false;
        hint = engine::RectTransform::CreateObject("Hint", go->transform());
        button = go->AddComponent<HoldToOpenButton>();
        button->ring = ring;
        button->hint = hint;
        // Counts openings instead of setting a flag, so a hold reported twice shows up as 2.
        button->held.Subscribe(button, [this] { ++opened; });
        Frames(1);
        buttonPoint = *engine::ScreenPointOf(go);
    }
    static void Finger(PointerPhase phase, int finger, Vector2 where) { engine::Input::PushPointer(phase, finger, where); }
    // A ring that is switched off reads as 0, so the checks hold whether the button hides the ring
    // or empties it.
    float Ring() const { return button->ring->gameObject()->activeSelf() ? button->ring->fillAmount : 0.0f; }

    HoldToOpenButton* button = nullptr;
    engine::GameObject* hint = nullptr;
    Vector2 buttonPoint;
    int opened = 0;
};

TEST_F(GameHoldToOpenButton, OneFingerHeldStillOpensItOnceWhileTheRingFills) {
    Finger(PointerPhase::Down, 0, buttonPoint);
    Frames(1);
    EXPECT_TRUE(button->isHolding());
    // Half the ring after 0.75 s means a full hold of about 1.5 s. The checks that follow come
    // near 1.45 s, still closed, and 1.55 s, open.
    Seconds(0.75f);
    EXPECT_NEAR(Ring(), 0.5f, 0.05f);
    // This drift is about 16 units long and keeps the hold; the slide of 60 in the other test ends
    // it.
    Finger(PointerPhase::Move, 0, buttonPoint + Vector2{12, -10}); // a steady hand drifts a little
    Seconds(0.7f);
    EXPECT_EQ(opened, 0);
    Seconds(0.1f);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(Ring(), 0.0f);
    // Three seconds are twice the hold time, enough for a repeating button to open again.
    Seconds(3.0f); // still held: once is all
    Finger(PointerPhase::Up, 0, buttonPoint);
    Frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(hint->activeSelf()); // a complete hold is no short tap
}

TEST_F(GameHoldToOpenButton, ShortTapsSwipesAndSecondFingersOpenNothing) {
    // `play` is a plain function pointer, so the gestures can't capture anything and work only
    // with static helpers. `hint` stands for both the hint and the wiggle, which come and go
    // together.
    struct Case {
        const char* name;
        void (*play)(Vector2 point);
        bool hint;
    };
    const Case cases[] = {
        {"short tap", [](Vector2 p) {
             Finger(PointerPhase::Down, 0, p);
             Seconds(0.3f);
             Finger(PointerPhase::Up, 0, p);
             Frames(1);
         }, true},
        {"fast taps", [](Vector2 p) {
             // Eight short presses must not add up to one long hold.
             for (int i = 0; i < 8; ++i) {
                 Finger(PointerPhase::Down, 0, p);
                 Frames(1);
                 Finger(PointerPhase::Up, 0, p);
                 Frames(1);
             }
         }, true},
        {"finger slides off", [](Vector2 p) {
             Finger(PointerPhase::Down, 0, p);
             Seconds(0.5f);
             Finger(PointerPhase::Move, 0, p + Vector2{60, 0});
             // The finger stays down 2.5 s in total, well past the hold time, so only the slide
             // can explain that nothing opened.
             Seconds(2.0f);
             Finger(PointerPhase::Up, 0, p + Vector2{60, 0});
             Frames(1);
         }, false},
        {"second finger joins", [](Vector2 p) {
             Finger(PointerPhase::Down, 0, p);
             Seconds(0.5f);
             Finger(PointerPhase::Down, 1, {300, 300});
             Seconds(2.0f);
             Finger(PointerPhase::Up, 1, {300, 300});
             Finger(PointerPhase::Up, 0, p);
             Frames(1);
         }, false},
        {"second finger was there first", [](Vector2 p) {
             // With another finger already down, the button must not open even though its own
             // finger rests for 2 s.
             Finger(PointerPhase::Down, 1, {300, 300});
             Frames(1);
             Finger(PointerPhase::Down, 0, p);
             Seconds(2.0f);
             Finger(PointerPhase::Up, 0, p);
             Finger(PointerPhase::Up, 1, {300, 300});
             Frames(1);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button. The count is reset here, and the wait at the end of the loop
        // clears the hint and wiggle before the next gesture.
        opened = 0;
        c.play(buttonPoint);
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(button->isHolding());
        EXPECT_FLOAT_EQ(Ring(), 0.0f);
        EXPECT_EQ(hint->activeSelf(), c.hint);
        EXPECT_EQ(engine::Tweens::IsTweening(button->transform()), c.hint); // the wiggle
        Seconds(button->hintSeconds + 0.1f);
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_FALSE(engine::Tweens::IsTweening(button->transform()));
    }
}

} // namespace
} // namespace gametest
