/*
 * Plays the in-game HUD against simulated time. A test builds the scene through HudFixture, acts
 * on the HUD either by calling its methods or by pressing a button object, lets time run, and then
 * reads the room, game state, images or journal. A press has to wait for the button's squash
 * before its action runs, while a direct call acts at once, so the waits differ between tests.
 * Tests of room changes begin in Playing; those of the intro begin in Paused.
 */
#include <algorithm>

#include "tests/game/ui/HudFixture.h"

namespace gametest {
namespace {

class GameHud : public HudFixture {
protected:
    /// Starts play in room 0 with the introduction done.
    void StartPlaying() {
        // The default state is GameTitle, and the camera's opening move has to end before play
        // begins. The extra frame carries the clock past the end of the move.
        MakeHudScene();
        Seconds(SceneController::MoveSeconds + Frame);
        ASSERT_EQ(State(), GameState::Playing);
    }
    // Compares whole entries, so the text must match exactly, arguments included.
    bool Has(const std::string& entry) const { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }
};

TEST_F(GameHud, ArrowTapsAreBlockedForOneSecondAfterAChange) {
    StartPlaying();
    hud->OnTapChangeRoomButton(1);
    EXPECT_TRUE(hud->isMovingRoomsValue());
    Seconds(0.5f);
    hud->OnTapChangeRoomButton(1);
    EXPECT_EQ(Room(), 1) << "the tap half a second later is ignored";
    // This ends one frame past a second after the first tap. Had the ignored tap restarted the
    // lock, it would still hold until 1.5 s.
    Seconds(0.5f + Frame);
    EXPECT_FALSE(hud->isMovingRoomsValue());
    hud->OnTapChangeRoomButton(1);
    EXPECT_EQ(Room(), 2) << "a tap a second after the first moves again";
    Seconds(SceneController::MoveSeconds + Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_NEAR(CameraX(), SceneController::ArrivalX(2), 1e-3f);
}

TEST_F(GameHud, ArrowsShowOnlyTheWaysOutOfTheRoom) {
    StartPlaying();
    // The arrow's icon goes with its image: a closed way shows nothing at all.
    auto* icon = engine::RectTransform::CreateObject("Icon", hud->LeftArrow->transform())->AddComponent<engine::ui::Image>();
    // The icon was added after the arrows had been set, so they are set again to take it in.
    hud->SetDirectionArrows();
    EXPECT_FALSE(icon->enabled());
    struct Case {
        int room;
        bool left, right;
    };
    EXPECT_TRUE(ImageOn(hud->RightArrow));
    EXPECT_FALSE(ImageOn(hud->LeftArrow)) << "room 0 has no way left";
    // The cases are steps of one walk to the right, so their order matters: each starts in the
    // room the last one reached.
    for (const Case c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, true}, Case{4, true, true},
                         Case{5, true, false}}) {
        SCOPED_TRACE(c.room);
        hud->OnTapChangeRoomButton(1);
        // A tap inside the lock would be ignored, and the next room check would then fail.
        Seconds(GameUIManager::RoomChangeLockSeconds + Frame);
        ASSERT_EQ(Room(), c.room);
        EXPECT_EQ(ImageOn(hud->LeftArrow), c.left);
        EXPECT_EQ(icon->enabled(), c.left);
        EXPECT_EQ(ImageOn(hud->RightArrow), c.right);
    }
    hud->OnTapChangeRoomButton(-1);
    Seconds(GameUIManager::RoomChangeLockSeconds + Frame);
    EXPECT_EQ(Room(), 4);
    EXPECT_TRUE(ImageOn(hud->RightArrow)) << "back from the last room the right arrow returns";
}

TEST_F(GameHud, TheArrowButtonSquashesThenMovesOnceForThreeQuickTaps) {
    StartPlaying();
    const engine::Vector3 rest = hud->RightArrow->transform()->localScale();
    Press(hud->RightArrow);
    const engine::Vector3 squashed = hud->RightArrow->transform()->localScale();
    EXPECT_NEAR(squashed.x, rest.x * 0.7f, 1e-4f);
    EXPECT_NEAR(squashed.y, rest.y * 1.3f, 1e-4f);
    EXPECT_EQ(Room(), 0) << "the action waits for the squash";
    // The presses come at 0, 0.05 and 0.1 s, and the check at 0.2 s plus two frames. By then the
    // first press has run its action and the other two have been dropped.
    Seconds(0.05f);
    Press(hud->RightArrow);
    Seconds(0.05f);
    Press(hud->RightArrow);
    Seconds(0.1f + 2 * Frame);
    EXPECT_EQ(Room(), 1);
    EXPECT_NEAR(hud->RightArrow->transform()->localScale().x, rest.x, 1e-4f);
    EXPECT_FALSE(hud->RightArrow->GetComponent<ButtonFeedback>()->isAnimatingValue());
    // Two seconds outlast the room-change lock, so a tap that had been queued would by now have
    // led to room 2.
    Seconds(2.0f);
    EXPECT_EQ(Room(), 1) << "the ignored taps never run later";
}

TEST_F(GameHud, HomeLeavesForTheMenuBehindTheCurtain) {
    StartPlaying();
    journal.clear();
    Press(hud->MenuButton);
    Seconds(0.2f + 2 * Frame);
    EXPECT_EQ(State(), GameState::GameTitle);
    EXPECT_TRUE(curtain->isAnimating());
    EXPECT_TRUE(Has("ShowAd Interstitial loadscene"));
    // Time for the curtain to close and open again, with half a second to spare for the scene
    // change.
    Seconds(BramwickCurtain::MoveSeconds * 2 + 0.5f);
    const std::vector<std::string> names = SceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Menu"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "PlayScene"), names.end());
}

TEST_F(GameHud, AMinigameButtonLoadsItsSceneAndAsksForAnAd) {
    StartPlaying();
    journal.clear();
    hud->OntapMinigame("Second");
    EXPECT_EQ(State(), GameState::GameTitle);
    // The whole journal is compared, so the order counts and an additional entry would fail the
    // test.
    EXPECT_EQ(journal, (std::vector<std::string>{"HideMREC", "ShowAd Interstitial loadscene",
                                                 "ShowAd Interstitial load_minigame"}));
    Seconds(BramwickCurtain::MoveSeconds * 2 + 0.5f);
    const std::vector<std::string> names = SceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Second"), names.end());
}

TEST_F(GameHud, ThePlayButtonStartsTheIntroOnceThenResumesPlay) {
    MakeHudScene(GameState::Paused);
    EXPECT_TRUE(hud->isFirstTimeValue());
    hud->OnTapOnPlayButton();
    EXPECT_EQ(State(), GameState::Intro);
    EXPECT_FALSE(hud->isFirstTimeValue()) << "the intro state ends the first time";
    // No time runs between the two taps: the cleared flag alone turns the second one into a
    // resume.
    hud->OnTapOnPlayButton();
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(GameHud, CreatedWithTheHomeButtonAndWithoutTitleOrBars) {
    MakeHudScene(GameState::Paused);
    EXPECT_TRUE(hud->MenuButton->activeSelf());
    EXPECT_FALSE(hud->GameTitleGroup->activeSelf());
    EXPECT_FALSE(hud->GameIntroGroup->activeSelf());
    for (GameState s : {GameState::Paused, GameState::GameTitle, GameState::Playing}) {
        SCOPED_TRACE(engine::EnumName(s));
        // Switched off before each state, so that a button found on afterwards was switched on by
        // that state change. Paused leaves it off.
        hud->MenuButton->SetActive(false);
        manager->SetGameState(s);
        EXPECT_EQ(hud->MenuButton->activeSelf(), s != GameState::Paused);
    }
}

TEST_F(GameHud, TheBarsOpenAndTheirClosingStartsTheGame) {
    MakeHudScene(GameState::Paused);
    hud->ShowGameIntroBars();
    EXPECT_TRUE(hud->GameIntroGroup->activeSelf());
    Seconds(GameUIManager::IntroBarsSeconds + Frame);
    EXPECT_NEAR(hud->GameIntroLowerBar->localScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hud->GameIntroUpperBar->localScale().y, 1.0f, 1e-4f);

    hud->HideGameIntroBars();
    // Stops 0.1 s short of the end to show that the start of play waits for the bars. The next
    // wait crosses the end by two frames.
    Seconds(GameUIManager::IntroBarsSeconds - 0.1f);
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_TRUE(fakeView) << "the placeholder stays until the bars are closed";
    Seconds(0.1f + 2 * Frame);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_FALSE(hud->GameIntroGroup->activeSelf());
    EXPECT_NEAR(hud->GameIntroLowerBar->localScale().y, 0.0f, 1e-4f);
    EXPECT_NEAR(hud->GameIntroUpperBar->localScale().y, 0.0f, 1e-4f);
}

} // namespace
} // namespace gametest
