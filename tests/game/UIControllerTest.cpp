/*
 * Follows the start-up that the first GameTitle state sets off: the curtain opens, its root goes
 * inactive and the buttons appear. The tests make the objects persistent first, then set states on
 * the manager and step time. The start popup's saved turn is reset along the way.
 */
#include "tests/game/GameFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace gametest {
namespace {

using GameUIController = GameFixture;

TEST_F(GameUIController, FirstTitleOpensTheCurtainThenShowsTheButtons) {
    MakePersistent();
    EXPECT_EQ(ui->gameObject()->scene(), world.persistentScene());
    LogCapture log;
    manager->SetGameState(GameState::GameTitle);
    EXPECT_FALSE(ui->isShowingGameTitleForFirstTime());
    // The checks fall at about 1.0, 1.95, 2.05 and 3.05 seconds after the title: the curtain is
    // still there at 2.05 and gone at 3.05.
    Seconds(1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Curtain position: "));
    EXPECT_TRUE(RootActive());
    Seconds(0.95f);
    EXPECT_TRUE(RootActive());
    Seconds(0.1f);
    EXPECT_TRUE(RootActive()); // the first opening moves for a second
    EXPECT_FALSE(buttons->activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(RootActive());
    EXPECT_TRUE(buttons->activeSelf());
}

TEST_F(GameUIController, OnlyTheFirstTitleRunsTheStartUp) {
    MakePersistent();
    manager->SetGameState(GameState::GameTitle);
    Seconds(3.5f);
    ASSERT_TRUE(buttons->activeSelf());
    // Closed again and hidden; later titles leave both alone.
    curtain->Show([] {});
    buttons->SetActive(false);
    for (GameState s : {GameState::Playing, GameState::GameTitle, GameState::Intro, GameState::GameTitle})
        manager->SetGameState(s);
    // Longer than the whole start-up takes, so a second run would have hidden the root and shown
    // the buttons by now.
    Seconds(4.0f);
    EXPECT_TRUE(RootActive());
    EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(GameUIController, OtherStatesDoNotStartIt) {
    MakePersistent();
    for (GameState s : {GameState::Intro, GameState::Playing, GameState::Paused}) manager->SetGameState(s);
    Seconds(3.5f);
    EXPECT_TRUE(ui->isShowingGameTitleForFirstTime());
    EXPECT_TRUE(RootActive());
    EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(GameUIController, StartAndTheFirstTitleResetTheStartPopupTurn) {
    engine::PlayerPrefs::SetInt("LastPopupShowed", 1);
    MakePersistent();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastPopupShowed", -1), 0);
    // Set to 1 again, or the 0 left by the start would make the title's check pass by itself.
    engine::PlayerPrefs::SetInt("LastPopupShowed", 1);
    manager->SetGameState(GameState::GameTitle);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastPopupShowed", -1), 0);
}

} // namespace
} // namespace gametest
