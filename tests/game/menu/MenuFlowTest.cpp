/*
 * Drives the ways between menu and play scenes end to end: tapping a room, starting a minigame and
 * going back to the menu. The fixture writes small scene files and a build list, starts the
 * persistent objects and waits until the curtain is open; tests then trigger a move and sample
 * scenes, curtain, buttons, game state and log as time passes. Scene changes wait for the curtain
 * to close, so most checks come in pairs just before and just after a one-second mark. Tests first
 * set buttons or game state to something other than the expected result, so that a pass shows a
 * real change.
 */
#include "tests/game/GameFixture.h"

#include "engine/platform/Screen.h"
#include "game/menu/BackToMenu.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuToRoom.h"

using engine::LogCapture;
using engine::LogLevel;

namespace gametest {
namespace {

/// The persistent set-up with the title shown and the curtain open, and a
/// menu scene of two room buttons loaded beside it.
class MenuFlow : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const char* marked = R"({"objects": [{"name": "Marker", "components": [{"type": "SceneMarker"}]}]})";
        data.Write("scenes/build.json", R"({"scenes": ["Persistent", "First", "MenuRooms", "PlayScene", "Menu"]})");
        data.Write("scenes/MenuRooms.scene.json", R"({"objects": [
            {"name": "Room1", "components": [{"type": "MenuToRoom", "fields": {"numRoom": 1}}]},
            {"name": "Room4", "components": [{"type": "MenuToRoom", "fields": {"numRoom": 4}}]}]})");
        data.Write("scenes/PlayScene.scene.json", marked);
        data.Write("scenes/Menu.scene.json", marked);
        // The list is read from the file written above, so it has to be loaded after the write; a
        // test that changes the file loads it again.
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        MakePersistent();
        manager->SetGameState(GameState::GameTitle); // the start-up sequence opens the curtain
        Seconds(3.0f);
        // Tests read an active root as a closing or closed curtain, so it must be inactive before
        // they begin.
        ASSERT_FALSE(RootActive());
    }
    void LoadRooms() {
        LoadNow("MenuRooms");
        Frames(1);
        // The conditional picks which pointer is assigned: room 1 goes to the first, any other
        // number to the second.
        for (MenuToRoom* room : world.FindObjectsOfType<MenuToRoom>()) (room->numRoom == 1 ? room1 : room4) = room;
        ASSERT_TRUE(room1 && room4);
    }
    engine::Scene* play() const { return world.FindScene("PlayScene"); }

    MenuToRoom* room1 = nullptr;
    MenuToRoom* room4 = nullptr;
};

TEST_F(MenuFlow, ARoomTapClosesTheCurtainInLoadingModeAndLoadsThePlaySceneInThatRoom) {
    LoadRooms();
    buttons->SetActive(true);
    manager->SetGameState(GameState::Intro);
    // Capturing starts after the set-up, so the log holds only what the tap caused.
    LogCapture log;
    room4->OnTap();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Click Room"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ">>>>>>> Calling load numRoom:4"));
    EXPECT_EQ(manager->numRoom, 4);
    EXPECT_TRUE(ui->isLoadingScence);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    EXPECT_TRUE(curtain->isAnimating()); // loading mode: closing, no callback
    EXPECT_TRUE(RootActive());
    EXPECT_TRUE(journal.empty()); // not the callback mode of LoadScene: no interstitial

    // The load comes about 1 s after the tap: nothing at 0.9 s, and the scene is in after 1.1 s
    // and a few frames.
    Seconds(0.9f);
    EXPECT_EQ(play(), nullptr); // the curtain gets its second first
    Seconds(0.2f);
    Frames(3);
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(world.FindScene("MenuRooms"), nullptr); // replaced
    EXPECT_EQ(manager->numRoom, 4);
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    // The play scene opens the curtain once it has reached the room.
    Seconds(2.0f);
    EXPECT_TRUE(RootActive());
    EXPECT_TRUE(ui->isLoadingScence);
    ExpectCloudsAt(BramwickCurtain::ClosedPositions);
}

TEST_F(MenuFlow, ASecondTapWhileLoadingIsIgnoredAndTheFirstRoomWins) {
    LoadRooms();
    LogCapture log;
    room1->OnTap();
    // Well inside the first second, so the second tap lands while the curtain is closing and
    // before any scene has been loaded.
    Seconds(0.3f);
    room4->OnTap();
    EXPECT_EQ(log.Count(LogLevel::Info, "Flag Check"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, ">>>>>>> Calling load numRoom:1"), 1);
    EXPECT_EQ(manager->numRoom, 1);
    Seconds(1.5f);
    EXPECT_NE(play(), nullptr);
    EXPECT_EQ(manager->numRoom, 1);
    // The play scene carries one marker and the room menu none, so a second load beside the first
    // would show up as two.
    EXPECT_EQ(world.FindObjectsOfType<SceneMarker>().size(), 1u); // loaded once
}

TEST_F(MenuFlow, AMissingPlaySceneReopensTheCurtainAndFreesTheTap) {
    // The scene file is still on disk; only the build list leaves it out, and that alone makes the
    // load fail. The failure shows after the curtain's second, when the loading flag is cleared
    // and the buttons return, and the curtain needs up to another second to open.
    data.Write("scenes/build.json", R"({"scenes": ["Persistent", "First", "MenuRooms"]})");
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    LoadRooms();
    buttons->SetActive(true);
    LogCapture log;
    room1->OnTap();
    Seconds(1.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MenuToRoom: cannot load PlayScene"));
    EXPECT_FALSE(ui->isLoadingScence);
    EXPECT_TRUE(buttons->activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(RootActive());
    EXPECT_NE(world.FindScene("MenuRooms"), nullptr);
}

TEST_F(MenuFlow, TheMenuStartShowsItsButtonsUnblurredAndTheStartPopup) {
    engine::Screen::orientation = engine::ScreenOrientation::Portrait;
    EXPECT_EQ(ui->showingBlurCount(), 1); // the title's request
    LogCapture log;
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
    Frames(1);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Flag Check 2"));
    EXPECT_EQ(ui->showingBlurCount(), 0);
    // The fallback of -1 differs from both turns, so a key that was never written cannot pass for
    // a result.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Menu::LastPopupShowedKey, -1), 1); // turn 0 passed the turn on
    (void)menu;
}

TEST_F(MenuFlow, WithoutAUiControllerTheMenuSaysSoAndSkipsThePopup) {
    engine::Object::Destroy(ui->gameObject());
    Frames(1);
    // Turn 0 is stored beforehand. If the menu had gone on to the popup, the turn would have moved
    // to 1; finding 0 afterwards shows that it stopped earlier.
    engine::PlayerPrefs::SetInt(Menu::LastPopupShowedKey, 0);
    LogCapture log;
    engine::GameObject::Create("Menu")->AddComponent<Menu>();
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "UIController Missing"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Flag Check 2"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Menu::LastPopupShowedKey, -1), 0);
}

TEST_F(MenuFlow, MinigameWaitsClosesLoadsAndLeavesTheCurtainToTheNewScene) {
    LoadRooms();
    buttons->SetActive(true);
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
    Frames(1);
    manager->SetGameState(GameState::Intro);
    menu->Minigame("First");
    // Unlike a room tap, this call first waits about 1 s with buttons and curtain untouched. The
    // curtain then takes its own second to close, so the new scene is in only after about 2.2 s.
    Seconds(0.9f);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_FALSE(curtain->isAnimating());
    Seconds(0.2f);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(curtain->isAnimating());
    EXPECT_TRUE(ui->isLoadingScence);
    Seconds(1.1f);
    Frames(3);
    EXPECT_NE(world.FindScene("First"), nullptr);
    EXPECT_EQ(world.FindScene("MenuRooms"), nullptr);
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    // The curtain stays closed after the swap; opening it is left to the scene that was loaded.
    EXPECT_TRUE(RootActive());
}

TEST_F(MenuFlow, BackToMenuGoesThroughTheCurtainsCallbackModeWithAnInterstitial) {
    LoadNow("PlayScene");
    engine::Screen::orientation = engine::ScreenOrientation::Portrait;
    // The order matters: the false case is checked against the Portrait set above the loop, and
    // the true case then replaces it with LandscapeLeft.
    for (bool isLeft : {false, true}) {
        SCOPED_TRACE(isLeft);
        auto* back = engine::GameObject::Create("Home")->AddComponent<BackToMenu>();
        back->isLeft = isLeft;
        manager->SetGameState(GameState::Playing);
        // Cleared in each pass, so the exact comparison below sees only the calls made by this
        // return to the menu.
        journal.clear();
        back->GotoMenu();
        EXPECT_EQ(engine::Screen::orientation,
                  isLeft ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait);
        EXPECT_EQ(manager->gameState(), GameState::GameTitle);
        EXPECT_EQ(journal, (std::vector<std::string>{"HideMREC", "ShowAd Interstitial loadscene"}));
        // Long enough for the curtain to close, the scene to load and the curtain to open again.
        // The second pass starts from the menu scene that the first one loaded.
        Seconds(3.0f);
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Menu", "DontDestroyOnLoad"}));
        EXPECT_FALSE(RootActive());
    }
}

} // namespace
} // namespace gametest
