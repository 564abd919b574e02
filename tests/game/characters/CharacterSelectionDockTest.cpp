/*
 * Works the character selection dock with simulated finger input and checks the row it shows, the
 * characters it parks and the rooms' lists. A typical test builds a dock with MakeDock, opens it
 * by a tap, then pulls, swipes or taps and reads the state once the animations have run out. A
 * pulled character goes from its button's view into the room on show, and a drop on the detector
 * takes it back. Tests that build a dock per table case call ClearDock in between, since the
 * fixture's vectors would otherwise keep the earlier objects.
 */
#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "services/config/GameConfig.h"
#include "tests/game/GameFixture.h"
#include "tests/game/characters/DockFixture.h"

using namespace charactertest;
using engine::PointerPhase;
using engine::Vector2;

namespace {

using Dock = DockFixture;

// Asks the room's own list, which is checked apart from the transform parent: a character could
// hang under the right object and still be counted in the wrong room.
bool Lists(RoomController* room, Character* c) { return room->CheckIfCharacterIsInRoom(c); }

// Expected shift of the row and its scroll limits for a number of buttons. Five slots of 0.7 fit;
// with seven the end buttons lie at -2.1 and 2.1, so a shift of 0.7 either way brings them to the
// outermost visible places at 1.4.
struct LayoutCase {
    int count;
    float groupX;
    float minScroll, maxScroll;
};

TEST_F(Dock, RowIsCentredUpToFiveButtonsAndScrollsBeyond) {
    // Even counts have no middle button. Four slots lie at -1.4 to 0.7, and a shift of 0.35
    // centres them. Six lie at -2.1 to 1.4, so only the left side has a button to bring in and the
    // lower limit stays 0.
    const LayoutCase cases[] = {{4, 0.35f, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0.7f}, {7, 0, -0.7f, 0.7f}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.count);
        MakeDock(c.count);
        OpenDock();
        EXPECT_EQ(ActiveCount(), c.count);
        EXPECT_NEAR(GroupX(), c.groupX, 1e-4f);
        EXPECT_NEAR(dock->minScrollDistValue(), c.minScroll, 1e-4f);
        EXPECT_NEAR(dock->maxScrollDistValue(), c.maxScroll, 1e-4f);
        // Slots 0.7 apart, the row's middle at the dock's middle once centred.
        for (const auto& b : dock->activeButtonsValue())
            EXPECT_NEAR(b->transform()->localPosition().x,
                        CharacterSelectionDock::ButtonX(b->positionInDock, c.count), 1e-4f);
        for (Character* ch : characters) EXPECT_TRUE(ch->isCharacterInDock);
        if (c.count == 5) {
            EXPECT_NEAR(dock->activeButtonsValue().front()->transform()->position().x -
                            camera->transform()->position().x, -1.4f, 1e-3f);
        }
        ClearDock();
    }
}

TEST_F(Dock, ButtonsComeUpInDockOrderWithTheirCharactersParked) {
    MakeDock(3);
    EXPECT_EQ(ActiveCount(), 3); // nobody is in room 0
    OpenDock();
    const auto& active = dock->activeButtonsValue();
    // The list is walked backwards: the last button made comes first.
    EXPECT_EQ(active[0].get(), buttons[2]);
    EXPECT_EQ(active[2].get(), buttons[0]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Character* c = characters[static_cast<std::size_t>(i)];
        EXPECT_EQ(c->transform()->parent(), buttons[static_cast<std::size_t>(i)]->view.get());
        EXPECT_NEAR(buttons[static_cast<std::size_t>(i)]->view->localPosition().y, 0.05f, 1e-4f);
        // Parked from room 1: it no longer counts as there.
        EXPECT_FALSE(Lists(rooms[1], c));
    }
}

TEST_F(Dock, AButtonWithoutCharacterWarnsWhenItPops) {
    MakeDock(2);
    // The reference is cleared after the dock was set up, so the gap is met while the row opens.
    // The other button is intact, hence exactly one warning.
    buttons[0]->originalCharacter = nullptr;
    engine::LogCapture logs;
    OpenDock();
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Character Button doesn't have a Character reference"), 1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "Show Character Selection Dock"));
}

TEST_F(Dock, PullingUpReleasesTheCharacterIntoTheRoomAndKeepsTheFinger) {
    MakeDock(5);
    OpenDock();
    auto [pulled, c, from] = PullOut(2, 150, false);

    EXPECT_FALSE(c->isCharacterInDock);
    EXPECT_FALSE(pulled->gameObject()->activeSelf());
    EXPECT_EQ(c->transform()->parent(), rooms[0]->transform());
    EXPECT_TRUE(Lists(rooms[0], c));
    EXPECT_EQ(c->ActualRoomNumber, 0);
    auto* drag = c->interactableValue()->TouchCollider->GetComponent<InteractableDragAndDrop>();
    EXPECT_TRUE(drag->IsDragging); // the same finger drags it now
    EXPECT_EQ(ActiveBursts(), 1);  // a puff where the finger is
    EXPECT_TRUE(c->HeadReceiver->enabled());

    // The neighbours close the gap in 0.5 s.
    EXPECT_EQ(ActiveCount(), 4);
    Seconds(0.55f);
    for (const auto& b : dock->activeButtonsValue())
        EXPECT_NEAR(b->transform()->localPosition().x, CharacterSelectionDock::ButtonX(b->positionInDock, 4), 1e-3f);
    std::vector<int> slots;
    // The slots must be numbered again without a gap, as ButtonX places a button by its number:
    // the old slot 3 becomes 2.
    for (const auto& b : dock->activeButtonsValue()) slots.push_back(b->positionInDock);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3}));

    // It follows the finger into the room, and falls there when let go.
    Finger(PointerPhase::Move, from + Vector2{300, 500});
    Seconds(0.5f);
    Finger(PointerPhase::Up, from + Vector2{300, 500});
    EXPECT_FALSE(drag->IsDragging);
    Seconds(2);
    EXPECT_FALSE(c->isCharacterInDock);
    EXPECT_LT(c->transform()->position().y, 0.2f);
    EXPECT_NEAR(c->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Dock, PullsIntoTheRoomTheCameraShows) {
    MakeDock(3);
    GoToRoom(2);
    OpenDock();
    auto [pulled, c, from] = PullOut(0, 200, true);
    EXPECT_EQ(c->transform()->parent(), rooms[2]->transform());
    EXPECT_EQ(c->ActualRoomNumber, 2);
    EXPECT_TRUE(Lists(rooms[2], c));
    EXPECT_FALSE(Lists(rooms[1], c));
    // Back in room 2 with the dock open again, it has no button there.
    slider->CloseDock(false);
    OpenDock();
    // Two of the three are left, because the row is made of characters that are not in the room on
    // show, and the pulled one is now listed in room 2.
    EXPECT_EQ(ActiveCount(), 2);
    EXPECT_FALSE(pulled->gameObject()->activeSelf());
}

TEST_F(Dock, SidewaysBeforePullingOnlyScrollsAndTheViewSpringsBack) {
    MakeDock(7);
    OpenDock();
    CharacterSelectionButton* touched = dock->activeButtonsValue()[3].get();
    Vector2 from = ScreenOf(touched);
    // Far enough sideways to cancel (over 1.1 world units), then up.
    Finger(PointerPhase::Down, from);
    for (int i = 1; i <= 8; ++i) Finger(PointerPhase::Move, from + Vector2{30.0f * static_cast<float>(i), 0});
    // A pull of 200 pixels up is enough by itself in the test before. Here 240 pixels sideways,
    // about 1.4 units at 170 pixels a unit, came first and rule it out.
    for (int i = 1; i <= 5; ++i) Finger(PointerPhase::Move, from + Vector2{240, 40.0f * static_cast<float>(i)});
    EXPECT_TRUE(touched->originalCharacter->isCharacterInDock);
    Seconds(0.35f);
    EXPECT_NEAR(touched->view->localPosition().y, touched->posY, 1e-3f);
    Finger(PointerPhase::Up, from + Vector2{240, 200});
    EXPECT_TRUE(touched->gameObject()->activeSelf());
    EXPECT_EQ(ActiveCount(), 7);
}

struct SwipeCase {
    const char* name;
    float dx;
    float slotAfter;
};

TEST_F(Dock, ReleasesSnapTheRowToASlot) {
    // 60 pixels are about 0.353 units, just over half a slot of 0.7, and the row ends one slot on.
    // 700 pixels are about 4.1 units, far past the end, yet the row comes to rest at its limit of
    // 0.7.
    const SwipeCase cases[] = {
        {"tap", 0, 0},
        {"short swipe right", 60, 0.7f},
        {"short swipe left", -60, -0.7f},
        {"long swipe past the end", 700, 0.7f},
        {"long swipe past the start", -700, -0.7f},
    };
    MakeDock(7);
    OpenDock();
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        dock->charactersGroup->SetLocalPosition({0, 0, 0});
        CharacterSelectionButton* touched = dock->activeButtonsValue()[3].get();
        Vector2 from = ScreenOf(touched);
        Swipe(from, from + Vector2{c.dx, 0});
        Seconds(0.6f);
        EXPECT_NEAR(GroupX(), c.slotAfter, 1e-3f);
        EXPECT_TRUE(touched->originalCharacter->isCharacterInDock); // sideways never pulls
    }
}

TEST_F(Dock, DraggingBeyondTheLastSlotMovesAtTwoPercent) {
    MakeDock(7);
    OpenDock();
    Vector2 from = ScreenOf(dock->activeButtonsValue()[3].get());
    // The view's width in units at a depth of 5.5, for a vertical angle of 60 degrees and a 16:9
    // screen, is 2 * tan(30) * 5.5 * 16 / 9, about 11.29. Dividing 1920 pixels by it gives about
    // 170 pixels a unit.
    float pxPerUnit = 1920.0f / (2 * std::tan(engine::Mathf::Deg2Rad * 30) * 5.5f * 16.0f / 9.0f);
    // 20 steps of 0.35 units: two reach the end, eighteen push against it.
    Swipe(from, from + Vector2{0.35f * 20 * pxPerUnit, 0}, 20, false);
    EXPECT_GT(GroupX(), 0.7f);
    // The bound adds the limit 0.7, one whole step of 0.35 that may carry the row across it, 18 *
    // 0.35 * 0.02 = 0.126 for the slowed steps and 0.02 of slack: 1.196 in all. At full speed the
    // 20 steps would come to 7.
    EXPECT_LT(GroupX(), 0.7f + 0.35f + 18 * 0.35f * 0.02f + 0.02f);
    Finger(PointerPhase::Up, from + Vector2{0.35f * 20 * pxPerUnit, 0});
    Seconds(0.6f);
    EXPECT_NEAR(GroupX(), 0.7f, 1e-3f);
}

TEST_F(Dock, FiveButtonsDoNotFollowTheFinger) {
    MakeDock(5);
    OpenDock();
    Vector2 from = ScreenOf(dock->activeButtonsValue()[2].get());
    // The same 60 pixels move a row of seven on by a slot. With five both limits are 0, so the row
    // must stay put during the drag and after it.
    Swipe(from, from + Vector2{60, 0}, 10, false);
    EXPECT_NEAR(GroupX(), 0, 1e-4f);
    Finger(PointerPhase::Up, from + Vector2{60, 0});
    Seconds(0.6f);
    EXPECT_NEAR(GroupX(), 0, 1e-4f);
}

TEST_F(Dock, ArrowsShowWhereButtonsAreHiddenAndStepTheRow) {
    MakeDock(7);
    OpenDock();
    auto* left = dock->leftCharacterArrow.get();
    auto* right = dock->rightCharacterArrow.get();
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    CharacterSelectionButton* last = dock->activeButtonsValue()[6].get(); // at +2.1, pushed right
    CharacterSelectionButton* second = dock->activeButtonsValue()[1].get(); // at -1.4
    EXPECT_EQ(last->edgeSide(), 1);
    EXPECT_FALSE(last->isVisibleOnScreen());
    // The push is on the view and not on the button, so the button's own position stays the one
    // ButtonX gives for its slot.
    EXPECT_NEAR(last->view->localPosition().x, CharacterSelectionButton::EdgeOffset, 1e-4f);

    Tap(ScreenOf(right->transform()->position()));
    Seconds(0.2f);
    float midway = last->view->localPosition().x;
    EXPECT_GT(midway, 0.01f); // slides back in, not at once
    EXPECT_LT(midway, CharacterSelectionButton::EdgeOffset - 0.01f);
    Seconds(0.4f);
    // One step is one slot: the last button goes from 2.1 to 1.4 and is in view again, while the
    // second goes from -1.4 to -2.1 and is now the one past the edge.
    EXPECT_NEAR(GroupX(), -0.7f, 1e-3f);
    EXPECT_NEAR(last->view->localPosition().x, 0, 1e-3f);
    EXPECT_TRUE(last->isVisibleOnScreen());
    EXPECT_EQ(second->edgeSide(), -1); // now at -2.1
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(left->activeSelf());

    Tap(ScreenOf(right->transform()->position())); // hidden: the tap does nothing
    Seconds(0.6f);
    EXPECT_NEAR(GroupX(), -0.7f, 1e-3f);
    dock->SetCharactersGroupInPosition(-1, true); // the bound holds for the arrows' step too
    Seconds(0.6f);
    EXPECT_NEAR(GroupX(), -0.7f, 1e-3f);
    Tap(ScreenOf(left->transform()->position()));
    Seconds(0.6f);
    EXPECT_NEAR(GroupX(), 0, 1e-3f);
}

// Parking ---------------------------------------------------------------------

TEST_F(Dock, DroppedOnTheOpenDockTheCharacterIsParkedAgain) {
    MakeDock(5);
    OpenDock();
    auto [pulled, c, from] = PullOut(2, 300, false);
    Seconds(0.5f);
    ASSERT_FALSE(c->isCharacterInDock);
    // Back down over the strip, and let go there.
    for (int i = 1; i <= 10; ++i) Finger(PointerPhase::Move, from + Vector2{0, 300.0f - 30.0f * static_cast<float>(i)});
    Seconds(0.5f);
    Finger(PointerPhase::Move, from); // the receivers are read on a drag event, now that it has come down
    Finger(PointerPhase::Up, from);

    EXPECT_TRUE(c->isCharacterInDock);
    EXPECT_TRUE(pulled->gameObject()->activeSelf());
    EXPECT_EQ(c->transform()->parent(), pulled->view.get());
    EXPECT_FALSE(Lists(rooms[0], c));
    EXPECT_EQ(ActiveCount(), 5);
    EXPECT_EQ(ActiveBursts(), 2); // one on leaving, one on coming back
    EXPECT_TRUE(Played(sounds->CloseWindow.get()));
    EXPECT_TRUE(pulled->isAnimating()); // drops in from above
    // Read one frame after the release, when the drop has barely begun; the tolerance of 0.2 takes
    // in that first bit of movement.
    EXPECT_NEAR(pulled->view->localPosition().y, 1.0f, 0.2f);
    Seconds(0.45f);
    EXPECT_FALSE(pulled->isAnimating());
    EXPECT_NEAR(pulled->view->localPosition().y, pulled->posY, 1e-3f);
}

TEST_F(Dock, ADropOnAClosedDockIsRefused) {
    MakeDock(2);
    OpenDock();
    Character* c = PullOut(0, 300, true).character;
    slider->CloseDock(false);
    EXPECT_FALSE(detector->OnDragEndedOverThis(c->interactableValue()));
    EXPECT_FALSE(c->isCharacterInDock);
    EXPECT_TRUE(Lists(rooms[0], c));
}

TEST_F(Dock, OnlyCharactersAreTaken) {
    MakeDock(1);
    OpenDock();
    Parts ball = MakeInteractable("Ball", {0, 1, 0});
    EXPECT_FALSE(detector->OnDragEndedOverThis(ball.interactable));
    EXPECT_FALSE(detector->OnDragEndedOverThis(nullptr));
}

TEST_F(Dock, AParkedCharacterThrowsOffWhatItWears) {
    MakeDock(2);
    OpenDock();
    Character* c = PullOut(1, 300, true).character;
    Seconds(1);
    Wearable hat = MakeWearable("Hat", Hat);
    ASSERT_TRUE(Drop(c, CharacterBodyPart::HEAD, hat.parts.interactable));
    ASSERT_EQ(c->HeadInteractable.get(), hat.wearable);
    EXPECT_TRUE(detector->OnDragEndedOverThis(c->interactableValue()));
    EXPECT_FALSE(c->HeadInteractable);
    Seconds(0.2f);
    // The hat must have left the head pivot, or it would go into the dock along with the
    // character.
    EXPECT_NE(hat.parts.interactable->transform()->parent(), c->HeadPivot.get());
    EXPECT_GT(hat.parts.body->velocity().magnitude(), 0.1f); // thrown, not set down
}

struct InsertCase {
    const char* name;
    int direction;
    float dropX; // dock local x of the character at the drop
    int index;
};

TEST_F(Dock, ADroppedCharacterGoesNextToWhereItWasDropped) {
    // Four buttons at -1.05, -0.35, 0.35, 1.05 (row centred with 0.35).
    const InsertCase cases[] = {
        {"+1 after the buttons on its left", 1, 0.0f, 2},
        {"+1 with none on its left", 1, -1.6f, 1},
        {"-1 before the buttons on its right", -1, 0.0f, 2},
        {"-1 with none on its right", -1, 1.6f, 4},
        {"0 in front", 0, 0.5f, 0},
    };
    for (const InsertCase& k : cases) {
        SCOPED_TRACE(k.name);
        MakeDock(5);
        OpenDock();
        auto [pulled, c, from] = PullOut(4, 300, true);
        Seconds(0.6f);
        // dropX is given in the space of the group's parent, where the button positions listed
        // above already include the row's shift of 0.35.
        engine::Transform* dockSpace = dock->charactersGroup->parent();
        c->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        c->transform()->SetPosition(dockSpace->TransformPoint({k.dropX, 0.3f, 0}));
        // With +1 at 0 two buttons stand on the left, at -1.05 and -0.35, so the character takes
        // slot 2. With -1 the nearest button on its right holds slot 2; the character takes that
        // place and the button moves on.
        detector->positionDelta = k.direction;
        ASSERT_TRUE(detector->OnDragEndedOverThis(c->interactableValue()));
        EXPECT_EQ(pulled->positionInDock, k.index);
        EXPECT_EQ(dock->activeButtonsValue()[static_cast<std::size_t>(k.index)].get(), pulled);
        std::vector<int> slots;
        for (const auto& b : dock->activeButtonsValue()) slots.push_back(b->positionInDock);
        EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
        ClearDock();
    }
}

TEST_F(Dock, ParkingACharacterWithoutButtonStillTakesItOffTheRoomList) {
    MakeDock(1);
    Character* stray = MakeCharacter({1, 0.02f, -3});
    rooms[0]->OnCharacterJoined(stray);
    dock->AddCharacterToDock(stray, 1);
    EXPECT_FALSE(Lists(rooms[0], stray));
    EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(Dock, OnRoomChangedLeavesTheRowAsItIs) {
    MakeDock(7);
    OpenDock();
    dock->SetCharactersGroupInPosition(1, false);
    float x = GroupX();
    dock->OnRoomChanged();
    // Compared exactly, as a room change must not work out the shift anew, not even to a nearly
    // equal value.
    EXPECT_EQ(GroupX(), x);
    EXPECT_EQ(ActiveCount(), 7);
}

} // namespace
