/*
 * Checks which room a character is listed in and parented to as it joins, leaves, follows the
 * camera, is caught by a seat or comes back from the dock. The fixture builds the three rooms and
 * their SceneController by hand, and the tests then call the room and character methods directly,
 * without touch input. ChangeRoom takes a step relative to the current room, and its move has to
 * be waited out before the character is sent on.
 */
#include "game/characters/CharacterSelectionButton.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/SceneController.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;

namespace {

/// Characters made from the game's template in a house of three rooms, the
/// first at x 0, the second (two slots wide) from 9.5, the third at 28.5.
class RoomCharacters : public CharacterFixture {
protected:
    // The base set-up comes first because the camera used below is the base fixture's; the
    // controller's static state is reset before a new one is created.
    void SetUp() override {
        CharacterFixture::SetUp();
        SceneController::ResetForTests();
        // The controller's and the rooms' fields are all filled inside the batch, before the first
        // frame runs.
        world.BeginBatch();
        scene = GameObject::Create("SceneController")->AddComponent<SceneController>();
        scene->MainCamera = camera;
        const float at[] = {0, 9.5f, 28.5f};
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("Room" + std::to_string(i));
            go->transform()->SetPosition({at[i], 0, 0});
            auto* room = go->AddComponent<RoomController>();
            room->RoomNumber = i;
            room->RoomView = GameObject::Create("View", go->transform())->transform();
            scene->RoomList[static_cast<std::size_t>(i)] = room;
        }
        world.EndBatch();
        Frames(1);
    }
    RoomController* Room(int n) const { return scene->GetRoom(n); }

    // The seat stands at x 2, where the tests put their characters, and hangs under no room. Its
    // collider is on a child object, and the layer marks it as a drop receiver.
    CaptureCharacter* MakeSeat() {
        world.BeginBatch();
        GameObject* seat = GameObject::Create("Seat");
        seat->transform()->SetPosition({2, 0.8f, -3});
        seat->SetLayer(InteractableDragAndDrop::ReceiverLayer);
        GameObject* touch = GameObject::Create("SeatTouch", seat->transform());
        auto* capture = seat->AddComponent<CaptureCharacter>();
        capture->TouchDetector = touch->AddComponent<engine::BoxCollider2D>();
        capture->ParentAnchorWhenCaptured = GameObject::Create("Anchor", seat->transform())->transform();
        world.EndBatch();
        Frames(1);
        return capture;
    }

    SceneController* scene = nullptr;
};

TEST_F(RoomCharacters, AJoinedCharacterBelongsToTheRoomWhereItStands) {
    Character* c = MakeCharacter({12, 0.02f, -3});
    // Stands in the same room but never joins it, so the check below shows that the list decides
    // and not the position.
    Character* other = MakeCharacter({13, 0.02f, -3});
    // World positions are compared: under a room at x 9.5 the character's local x has to become
    // 2.5 for it to stay at 12.
    const Vector3 before = c->transform()->position();
    Room(1)->OnCharacterJoined(c);
    EXPECT_EQ(c->transform()->parent(), Room(1)->transform());
    EXPECT_NEAR((c->transform()->position() - before).magnitude(), 0.0f, 1e-4f) << "kept in place";
    EXPECT_EQ(c->ActualRoomNumber, 1);
    EXPECT_TRUE(Room(1)->CheckIfCharacterIsInRoom(c));
    EXPECT_FALSE(Room(0)->CheckIfCharacterIsInRoom(c));
    EXPECT_FALSE(Room(1)->CheckIfCharacterIsInRoom(other));

    Room(1)->OnCharacterLeft(other); // not listed
    EXPECT_EQ(Room(1)->RoomCharacters.size(), 1u);
    Room(1)->OnCharacterLeft(c);
    EXPECT_FALSE(Room(1)->CheckIfCharacterIsInRoom(c));
    EXPECT_TRUE(Room(1)->RoomCharacters.empty());
}

TEST_F(RoomCharacters, MovingToANewRoomFollowsTheCamera) {
    Character* c = MakeCharacter({12, 0.02f, -3});
    Room(1)->OnCharacterJoined(c);
    scene->ChangeRoom(2);
    // The extra frame carries the clock past the end of the move.
    Seconds(SceneController::MoveSeconds + Frame);
    c->MoveToNewRoom(scene->GetActualRoomNumber());
    EXPECT_FALSE(Room(1)->CheckIfCharacterIsInRoom(c));
    EXPECT_TRUE(Room(2)->CheckIfCharacterIsInRoom(c));
    EXPECT_EQ(c->transform()->parent(), Room(2)->transform());
    EXPECT_EQ(c->ActualRoomNumber, 2);
}

TEST_F(RoomCharacters, MovingLetsTheCaptorGoFirst) {
    CaptureCharacter* seat = MakeSeat();
    Character* c = MakeCharacter({2, 0.02f, -3});
    Room(0)->OnCharacterJoined(c);
    // Drops the character on the seat directly; true means that the seat took it.
    ASSERT_TRUE(seat->OnDragEndedOverThis(c->interactableValue()));
    // The target is the room it is already listed in, so a join without the leave before it would
    // list it twice.
    c->MoveToNewRoom(0);
    EXPECT_FALSE(seat->IsSomeoneCaptured());
    EXPECT_FALSE(c->IsCaptured);
    EXPECT_EQ(c->transform()->parent(), Room(0)->transform());
    EXPECT_EQ(Room(0)->RoomCharacters.size(), 1u) << "left and joined again, listed once";
}

TEST_F(RoomCharacters, ReleasedAndRestoredCharactersSettleInTheCurrentRoom) {
    CaptureCharacter* seat = MakeSeat();
    Character* c = MakeCharacter({2, 0.02f, -3});
    Room(0)->OnCharacterJoined(c);
    // The camera goes on to room 1 while the character is still listed in room 0; the release must
    // follow the camera and not the old list.
    scene->ChangeRoom(1);
    Seconds(SceneController::MoveSeconds + Frame);

    ASSERT_TRUE(seat->OnDragEndedOverThis(c->interactableValue()));
    seat->ReleaseCapturedCharacter(nullptr);
    EXPECT_EQ(c->transform()->parent(), Room(1)->transform()) << "not back under the room it came from";

    GameObject* button = GameObject::Create("Button");
    auto* selection = button->AddComponent<CharacterSelectionButton>();
    // SetCharacterInSelectionBar hangs the character under this view, so it must be set first.
    selection->view = GameObject::Create("View", button->transform())->transform();
    c->selectionButton = selection;
    c->SetCharacterInSelectionBar();
    ASSERT_EQ(c->transform()->parent(), selection->view.get());
    // One step on from room 1, so the current room is now 2, neither the one it first joined nor
    // the one it was released into.
    scene->ChangeRoom(1);
    Seconds(SceneController::MoveSeconds + Frame);
    c->RestoreCharacterFromDock();
    EXPECT_EQ(c->transform()->parent(), Room(2)->transform());
}

} // namespace
