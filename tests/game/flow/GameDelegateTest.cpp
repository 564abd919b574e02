/*
 * Steps the game through its states and checks what the delegate does once and what it does each
 * time: the introduction, the end of the opening bars, and the title and arrows. HudFixture
 * supplies the scene, and Seconds moves its clock on, so a test sets a state, lets time pass and
 * then looks at rooms, posts or buttons.
 */
#include "tests/game/ui/HudFixture.h"

namespace gametest {
namespace {

class GameDelegateFlow : public HudFixture {};

TEST_F(GameDelegateFlow, OnlyTheFirstTitleRunsTheIntroduction) {
    MakeHudScene(GameState::Paused);
    EXPECT_TRUE(delegate->isFirstTimeValue());
    EXPECT_EQ(Room(1)->RoomCharacters.size(), 0u) << "nothing placed before the title";
    // Set before the title is raised, because the first title starts the move to this room.
    manager->numRoom = 2;
    manager->SetGameState(GameState::GameTitle);
    EXPECT_FALSE(delegate->isFirstTimeValue());
    // One frame more than the move takes, so that it has surely ended.
    Seconds(SceneController::MoveSeconds + Frame);
    ASSERT_EQ(Room(), 2);
    Room(1)->OnCharacterLeft(characters[0]);
    Room(2)->OnCharacterJoined(characters[0]);

    // The back key and the menu's load raise the title again.
    manager->SetGameState(GameState::GameTitle);
    // A room change would have taken the state away from GameTitle, so the unchanged state shows
    // that no introduction ran.
    EXPECT_EQ(State(), GameState::GameTitle) << "no second room change";
    Seconds(SceneController::MoveSeconds + Frame);
    EXPECT_EQ(Room(), 2);
    EXPECT_EQ(characters[0]->ActualRoomNumber, 2) << "the characters are not put back";
    // Character 0 left this room above; a second introduction would have put it back and made
    // five.
    EXPECT_EQ(Room(1)->RoomCharacters.size(), 4u);
}

TEST_F(GameDelegateFlow, TheGameStartsForRealWhenTheIntroductionBarsHaveClosed) {
    MakeHudScene(GameState::GameTitle, 3);
    EXPECT_TRUE(fakeView);
    Seconds(GameUIManager::IntroBarsSeconds + 2 * Frame);
    EXPECT_FALSE(fakeView) << "the placeholder scenery is gone";
    // Taken once the bars have closed. The posted time has to match this start; counted from the
    // app's start, it would include the bars as well.
    const float started = engine::Time::time();
    posts.clear();
    Seconds(SceneController::MoveSeconds);
    ASSERT_EQ(Room(), 3);
    // Leaving room 3 is what posts the visit: the room comes first in its data, the seconds
    // second.
    hud->OnTapChangeRoomButton(1);
    const std::vector<Post> visits = PostsNamed("TimeSpentInRoom");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(BramwickKit::ToText(visits[0].data.at(0).second), "3");
    EXPECT_NEAR(std::get<double>(visits[0].data.at(1).second), engine::Time::time() - started, 0.05)
        << "the visit is counted from the start of play, not of the app";
}

TEST_F(GameDelegateFlow, PlayShowsTheArrowsAndTheTitleStaysHidden) {
    MakeHudScene(GameState::Paused);
    engine::GameObject* titleObject = engine::RectTransform::CreateObject("TitleCard");
    delegate->GameTitle = titleObject->AddComponent<GameTitleController>();
    for (GameState s : {GameState::Intro, GameState::GameTitle}) {
        // Shown again before each state, so finding it hidden proves that this state hid it and
        // not the one before.
        titleObject->SetActive(true);
        manager->SetGameState(s);
        EXPECT_FALSE(titleObject->activeSelf()) << engine::EnumName(s);
    }
    Seconds(SceneController::MoveSeconds + Frame);
    ASSERT_EQ(State(), GameState::Playing);
    EXPECT_TRUE(hud->LeftArrow->activeSelf());
    EXPECT_TRUE(hud->RightArrow->activeSelf());
    // The left arrow's object is active while its image is off, so the two have to be checked
    // apart.
    EXPECT_FALSE(ImageOn(hud->LeftArrow));
    EXPECT_TRUE(ImageOn(hud->RightArrow));
    EXPECT_TRUE(hud->MenuButton->activeSelf());
}

} // namespace
} // namespace gametest
