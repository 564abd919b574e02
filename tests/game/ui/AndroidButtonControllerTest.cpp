/*
 * Drives the back key, the quit dialog and the child lock through a small persistent UI built in
 * code. The back key closes an open popup, leaves play for the title, or offers to quit on the
 * title, and it does nothing during the intro, a pause, a load or a scene change. A confirmed quit
 * goes through the application's quit request, which the child lock can hold back in fullscreen
 * until the parental gate is passed. The second fixture extends the first with that gate. Quit
 * flag, screen mode and lock setting are static state, so the tests set or reset them around their
 * checks.
 */
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "game/ui/AndroidButtonController.h"
#include "game/ui/ChildLock.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/LoadingWindow.h"
#include "kit/LanguageKit.h"
#include "tests/game/PopupFixture.h"

namespace gametest {
namespace {

using BramwickKit::LocalizedTextCollection;

/// The back key beside the persistent UI, with the information window as
/// the quit dialog and one more popup standing for the settings panel.
class GameBackKey : public PopupFixture {
protected:
    // The base comes first because it provides the UI that the popups are made for. The window's
    // labels and buttons are wired by hand, as no prefab is loaded here.
    void SetUp() override {
        PopupFixture::SetUp();
        window = MakePopup<InfoWindow>("InfoWindow");
        const auto label = [this](const char* name) {
            return engine::RectTransform::CreateObject(name, window->transform())->AddComponent<engine::ui::Text>();
        };
        window->titleLabel = label("Title");
        window->infoLabel = label("Info");
        window->neutralButton = Rect(engine::RectTransform::CreateObject("Neutral", window->transform()));
        window->neutralButtonLabel = label("NeutralLabel");
        window->positiveButton = Rect(engine::RectTransform::CreateObject("Positive", window->transform()));
        window->positiveButtonLabel = label("PositiveLabel");
        ui->infoTextWindow = window;
        settings = MakePopup("Settings");
        back = engine::GameObject::Create("Back")->AddComponent<AndroidButtonController>();
        // Pairs the address of each text slot with a collection and its English text. The
        // controller gets pointers to the fixture's own members, so the texts can still be changed
        // by a test later.
        for (auto [slot, collection, text] : {std::tuple{&back->quitGameTitle, &title, "Leaving?"},
                                              std::tuple{&back->quitGameQuestion, &question, "Quit the game?"},
                                              std::tuple{&back->quitGameAffirmative, &yes, "Yes"},
                                              std::tuple{&back->quitGameNegative, &no, "No"}}) {
            collection->localizations = {{BramwickKit::SupportedLanguage::English, text}};
            *slot = collection;
        }
        // Lets the new components start before a test sends them a key.
        Frames(1);
    }
    void TearDown() override {
        // The quit tests leave the application marked as quitting, which would otherwise carry
        // over into the next test.
        engine::Application::ResetForTests();
        PopupFixture::TearDown();
    }

    InfoWindow* window = nullptr;
    PopupUIManagerWindowBase* settings = nullptr;
    AndroidButtonController* back = nullptr;
    // Owned by the fixture; the controllers hold only their addresses.
    LocalizedTextCollection title, question, yes, no;
};

TEST_F(GameBackKey, WithAPopupOpenItClosesThatPopupOnly) {
    manager->SetGameState(GameState::Playing);
    settings->Show();
    Seconds(0.5f);
    // Drops the sounds made by opening, so that the count below covers the closing alone.
    StopSounds();
    back->OnBackKey();
    Seconds(0.5f);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_EQ(Playing(closeClip.get()), 1);
    EXPECT_EQ(manager->gameState(), GameState::Playing) << "the same press does not also leave play";
}

TEST_F(GameBackKey, InPlayItReturnsToTheTitleAndOnTheTitleItOffersToQuit) {
    manager->SetGameState(GameState::Playing);
    back->OnBackKey();
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    EXPECT_EQ(ui->actualPopup(), nullptr);

    // The second press comes with no wait, so the dialog is due to the game state reached by the
    // first one and not to time passing.
    back->OnBackKey();
    EXPECT_EQ(ui->actualPopup(), window);
    EXPECT_EQ(window->titleLabel->text, "Leaving?");
    EXPECT_EQ(window->infoLabel->text, "Quit the game?");
    EXPECT_EQ(window->neutralButtonLabel->text, "No");
    EXPECT_EQ(window->positiveButtonLabel->text, "Yes");
    EXPECT_FALSE(engine::Application::isQuitting());
}

TEST_F(GameBackKey, TheQuitDialogsButtons) {
    manager->SetGameState(GameState::GameTitle);
    back->OnBackKey();
    Seconds(0.5f);
    StopSounds();
    window->OnNeutralButtonTap();
    // The second tap lands while the window is already closing. It must neither close again nor
    // play a second sound.
    window->OnNeutralButtonTap();
    Seconds(0.5f);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_EQ(Playing(closeClip.get()), 1) << "closed once, with one sound";
    EXPECT_FALSE(engine::Application::isQuitting());

    back->OnBackKey();
    Seconds(0.5f);
    window->OnPositiveButtonTap();
    Seconds(0.5f);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(GameBackKey, IgnoredInTheIntroWhilePausedAndWhileALoadRuns) {
    for (GameState s : {GameState::Intro, GameState::Paused}) {
        manager->SetGameState(s);
        back->OnBackKey();
        EXPECT_EQ(manager->gameState(), s);
        EXPECT_EQ(ui->actualPopup(), nullptr);
    }
    auto* loading = MakePopup<LoadingWindow>("LoadingWindow");
    ui->loadingWindow = loading;
    manager->SetGameState(GameState::Playing);
    // Loading is shown over the settings, so there is an ordinary popup that the key could wrongly
    // close. Both the loading window and the game state have to stay as they are.
    settings->Show();
    loading->Show();
    Seconds(0.5f);
    ASSERT_TRUE(loading->isLoading());
    back->OnBackKey();
    EXPECT_EQ(ui->actualPopup(), loading);
    EXPECT_EQ(manager->gameState(), GameState::Playing);
}

TEST_F(GameBackKey, IgnoredWhileTheCurtainCoversASceneChange) {
    struct Case {
        const char* name;
        bool loadingMode; // the menu's way into a room; else a plain scene change
    };
    for (const Case c : {Case{"curtain in loading mode", true}, Case{"curtain closing for a scene change", false}}) {
        SCOPED_TRACE(c.name);
        manager->SetGameState(GameState::GameTitle);
        if (c.loadingMode)
            ui->curtain->LoadingScene(true);
        else
            ui->curtain->Show({});
        Seconds(0.3f);
        // Pressed 0.3 s into the curtain's movement. The wait that follows would also reveal a
        // dialog that was merely delayed.
        back->OnBackKey();
        Seconds(0.5f);
        EXPECT_EQ(ui->actualPopup(), nullptr) << "no quit dialog to stay over the next scene";
        // Opens the curtain in both cases, whichever way it was closed.
        ui->curtain->LoadingScene(false);
        Seconds(1.5f);
        ASSERT_FALSE(ui->curtain->isAnimating());
        back->OnBackKey();
        EXPECT_EQ(ui->actualPopup(), window) << "once it is open the key offers to quit again";
        // Takes the dialog away again, since the next case expects to begin with no popup.
        window->Close(true, 0.0f, false);
        Seconds(0.5f);
    }
}

TEST_F(GameBackKey, TheQuitDialogFollowsALanguageChangeAlsoWhileParkedButNoOtherMessageDoes) {
    auto* language = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
    BramwickKit::LanguageKit::Use(language);
    for (auto [collection, text] : {std::pair{&title, "¿Te vas?"}, std::pair{&question, "¿Cerrar el juego?"},
                                    std::pair{&yes, "Sí"}, std::pair{&no, "No"}})
        collection->localizations.push_back({BramwickKit::SupportedLanguage::Spanish, text});
    // The fixture's own controller started in SetUp, before there was a language kit, so a second
    // one is made that can find the kit when it starts.
    auto* spoken = engine::GameObject::Create("SpokenBack")->AddComponent<AndroidButtonController>();
    spoken->quitGameTitle = &title;
    spoken->quitGameQuestion = &question;
    spoken->quitGameAffirmative = &yes;
    spoken->quitGameNegative = &no;
    Frames(1); // it starts listening once the kit is there
    manager->SetGameState(GameState::GameTitle);
    spoken->OnBackKey();
    // Parks the dialog behind another popup. The language then changes while the dialog is out of
    // sight, and closing the settings must bring it back already translated.
    settings->Show(); // the gate and settings over the dialog
    Seconds(0.5f);
    language->ToggleLanguage();
    settings->Close();
    Seconds(0.5f);
    EXPECT_EQ(ui->actualPopup(), window);
    EXPECT_EQ(window->titleLabel->text, "¿Te vas?");
    EXPECT_EQ(window->infoLabel->text, "¿Cerrar el juego?");
    EXPECT_EQ(window->positiveButtonLabel->text, "Sí");
    window->OnNeutralButtonTap();
    Seconds(0.5f);
    // The same window now carries a text that is not the quit question. The controller must leave
    // it alone when the language changes back.
    window->Show("Another message", "Something else");
    language->ToggleLanguage();
    EXPECT_EQ(window->titleLabel->text, "Another message");
}

TEST_F(GameBackKey, TheKeyActsInTheFrameItGoesDown) {
    manager->SetGameState(GameState::Playing);
    engine::Input::PushKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    // The key is still down and the game is now on the title. If holding it counted as a new press
    // in these frames, the dialog would open.
    Frames(3);
    EXPECT_EQ(ui->actualPopup(), nullptr) << "held down it does not offer to quit";
    // The key state is shared through the static input class, so the key is let go before the test
    // ends.
    engine::Input::PushKeyUp(engine::KeyCode::Escape);
    Frames(1);
}

/// The back key's quit dialog with the parental gate beside it, for the
/// child lock: leaving a fullscreen game asks a grown-up first.
class GameChildLock : public GameBackKey {
protected:
    // The gate is made after the base set-up because it is registered with the UI created there.
    void SetUp() override {
        GameBackKey::SetUp();
        gate = MakePopup<ParentalGate>("ParentalGate");
        gate->instructionsLabel =
            engine::RectTransform::CreateObject("Instructions", gate->transform())->AddComponent<engine::ui::Text>();
        ui->parentalGate = gate;
    }
    void TearDown() override {
        ChildLock::ResetForTests();
        GameBackKey::TearDown();
    }
    // Checks the reason as well as the popup, so a gate opened for something else does not count.
    bool GateAsksToQuit() const {
        return ui->actualPopup() == gate && gate->parentalGateReason() == ChildLock::GateReason;
    }

    ParentalGate* gate = nullptr;
};

TEST_F(GameChildLock, ClosingTheWindowAndTheQuitDialogsYesAskTheGateOnlyWhileLockedInFullscreen) {
    enum class Ask { Close, Yes };
    const struct {
        const char* name;
        bool fullScreen, lockOn;
        Ask ask;
        // The expected result, true just where both fullScreen and lockOn are true.
        bool gate;
    } cases[] = {
        {"fullscreen, locked, window closed", true, true, Ask::Close, true},
        {"fullscreen, locked, quit dialog's Yes", true, true, Ask::Yes, true},
        {"fullscreen, unlocked, window closed", true, false, Ask::Close, false},
        {"fullscreen, unlocked, quit dialog's Yes", true, false, Ask::Yes, false},
        {"windowed, locked, window closed", false, true, Ask::Close, false},
        {"windowed, locked, quit dialog's Yes", false, true, Ask::Yes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without a gate end with the application quitting. Without this reset the next case
        // would read that old flag.
        engine::Application::ResetForTests(); // a fresh quit flag
        engine::Application::SetDataDir((data.path / "user").string());
        ChildLock::Install();
        // Written on each pass, so that no case depends on the choice left by the one before.
        engine::PlayerPrefs::SetInt(ChildLock::PrefKey, c.lockOn ? 1 : 0);
        engine::Screen::fullScreen = c.fullScreen;
        manager->SetGameState(GameState::GameTitle);
        // RequestQuit tells whether quitting may go ahead, so it must answer false where the gate
        // is expected.
        if (c.ask == Ask::Close) {
            // The window's close button: the window's event, then the application's.
            EXPECT_EQ(engine::Application::RequestQuit(), !c.gate);
            // The repeated request has to get the same answer as the first and must not slip past
            // a gate that is already open.
            EXPECT_EQ(engine::Application::RequestQuit(), !c.gate);
        } else {
            back->OnBackKey();
            Seconds(0.5f);
            window->OnPositiveButtonTap();
        }
        Seconds(0.5f);
        EXPECT_EQ(engine::Application::isQuitting(), !c.gate);
        EXPECT_EQ(GateAsksToQuit(), c.gate);
        // An open gate, or a dialog still showing, would change what the next case finds.
        if (ui->actualPopup()) ui->actualPopup()->Close();
        Seconds(0.5f);
    }
}

TEST_F(GameChildLock, ThePassedGateQuitsAndTheGateClosedByTheUserKeepsPlaying) {
    // No preference is written here, so the test relies on the lock being on by default.
    engine::Screen::fullScreen = true;
    EXPECT_FALSE(engine::Application::RequestQuit());
    Seconds(0.5f);
    ASSERT_TRUE(GateAsksToQuit());
    // Closing the gate drops the request: the game neither quits nor keeps a popup open.
    gate->OnCloseButtonTap();
    Seconds(0.5f);
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_EQ(ui->actualPopup(), nullptr);

    // The second round comes by way of the dialog, so the gate is shown to stand behind both
    // routes. Yes alone does not quit; only passing the gate does.
    manager->SetGameState(GameState::GameTitle);
    back->OnBackKey();
    Seconds(0.5f);
    window->OnPositiveButtonTap();
    Seconds(0.5f);
    ASSERT_TRUE(GateAsksToQuit());
    EXPECT_FALSE(engine::Application::isQuitting());
    PassGate(gate);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(GameChildLock, TheKeyboardIsWantedInFullscreenWhileTheLockIsOn) {
    EXPECT_TRUE(engine::Application::keyboardGrabInFullscreen) << "on by default";
    // Set takes effect at once, without another Install.
    ChildLock::Set(false);
    EXPECT_FALSE(engine::Application::keyboardGrabInFullscreen);
    EXPECT_FALSE(ChildLock::IsOn());
    ChildLock::Set(true);
    EXPECT_TRUE(engine::Application::keyboardGrabInFullscreen);
    ChildLock::defaultOn = false;
    // The choice made above would win over the default, so it is deleted first. Install then
    // settles the value again from the new default.
    engine::PlayerPrefs::DeleteKey(ChildLock::PrefKey);
    ChildLock::Install();
    EXPECT_FALSE(engine::Application::keyboardGrabInFullscreen) << "the runner's default, until a grown-up chooses";
}

} // namespace
} // namespace gametest
