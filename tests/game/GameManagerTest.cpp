/*
 * Checks how GameManager announces its state, what it does at creation and on the first frame, and
 * how it changes scenes behind the curtain. A scene change closes the curtain, replaces the scenes
 * and opens the curtain again; ads, buttons and the loading flag are checked at set moments along
 * the way. The tests share the fixture's journal of ad requests and read results between stepped
 * frames, so the waits are part of what they prove. Two scene names usually remain after a change:
 * the one loaded and DontDestroyOnLoad.
 */
#include "tests/game/GameFixture.h"

#include "engine/platform/Screen.h"
#include "engine/scene/StateDump.h"
#include "kit/SoundKit.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneManager;

namespace gametest {
namespace {

/// Writes the state it reads at each announcement into `heard`, which
/// outlives it.
class StateListener : public engine::Component {
public:
    // The listener itself is passed as the owner, which ties the subscription to its life. The
    // lambda keeps raw pointers to the manager and the sink, so both must outlive the listener. It
    // reads the state during the call, so a wrong entry would mean the announcement came before
    // the change.
    void Listen(GameManager* manager, std::vector<GameState>* sink) {
        manager->gameStateChanged.Subscribe(this, [sink, manager] { sink->push_back(manager->gameState()); });
    }
};

using GameManagerState = GameFixture;

TEST_F(GameManagerState, EveryRequestIsAnnouncedAlsoWhenTheStateRepeats) {
    MakePersistent();
    std::vector<GameState> heard;
    // The listener joins after MakePersistent, so nothing announced during start-up gets into the
    // list.
    engine::GameObject::Create("Listener")->AddComponent<StateListener>()->Listen(manager, &heard);
    manager->SetGameState(GameState::Paused);
    manager->SetGameState(GameState::Paused);
    manager->SetGameState(GameState::Playing);
    EXPECT_EQ(heard, (std::vector<GameState>{GameState::Paused, GameState::Paused, GameState::Playing}));
    EXPECT_EQ(manager->gameState(), GameState::Playing);
}

TEST_F(GameManagerState, ChangesAreLoggedOnlyWhenDebugIsAllowed) {
    for (bool allowDebug : {true, false}) {
        SCOPED_TRACE(allowDebug);
        auto* m = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        m->allowDebug = allowDebug;
        // A new capture for each pass, opened after the manager exists, limits the count to what
        // this one SetGameState logs.
        LogCapture log;
        m->SetGameState(GameState::Paused);
        EXPECT_EQ(log.Count(LogLevel::Info, "<color=green>Game State Changed : Paused</color>"), allowDebug ? 1 : 0);
    }
}

TEST_F(GameManagerState, ADestroyedSubscriberIsNeverCalled) {
    MakePersistent();
    std::vector<GameState> goneHeard, keptHeard;
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<StateListener>();
    gone->Listen(manager, &goneHeard);
    engine::GameObject::Create("Kept")->AddComponent<StateListener>()->Listen(manager, &keptHeard);
    manager->SetGameState(GameState::Playing);
    EXPECT_EQ(goneHeard.size(), 1u);
    // The object goes by way of Destroy and a frame, as in the running game, and not by
    // DestroyNow.
    engine::Object::Destroy(gone->gameObject());
    Frames(1);
    manager->SetGameState(GameState::Paused);
    // The count stays at the one Playing entry while the kept listener reaches two, so the
    // announcement went out and passed over the destroyed one.
    EXPECT_EQ(goneHeard.size(), 1u);
    EXPECT_EQ(keptHeard.size(), 2u);
    EXPECT_EQ(manager->gameStateChanged.Count(), 2); // kept + the UI controller
}

TEST_F(GameManagerState, TheDumpReadsTheRunningManagersState) {
    // gameState is a replaceable function: the first check asks whether one is installed, the
    // second calls it. Without a running manager it has to answer null rather than fail.
    ASSERT_TRUE(engine::StateDump::gameState);
    EXPECT_TRUE(engine::StateDump::gameState().is_null());
    MakePersistent();
    manager->SetGameState(GameState::Paused);
    EXPECT_EQ(engine::StateDump::gameState(), "Paused");
    EXPECT_EQ(engine::StateDump::Capture()["gameState"], "Paused");
}

// ---------------------------------------------------------------------------
// Creation and start.

using GameManagerStart = GameFixture;

TEST_F(GameManagerStart, WithoutDebugTheKitsAndTheUiAreQuiet) {
    for (bool allowDebug : {false, true}) {
        SCOPED_TRACE(allowDebug);
        // Each pass gets its own world and cleared static state, so the manager of the pass before
        // cannot answer for the new one.
        engine::World fresh;
        GameManager::ResetForTests();
        UIController::ResetForTests();
        services::AdManager::ResetForTests();
        // Within the batch the creation code waits until EndBatch. The manager therefore finds
        // allowDebug and both kits already set; without the batch it would run before the
        // assignments.
        fresh.BeginBatch();
        auto* kit = engine::GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
        // The debug flags start as true, so the pass with allowDebug false shows them being
        // switched off, and the pass with true shows them left alone.
        kit->debugSoundKit = true;
        auto* language = engine::GameObject::Create("LanguageKit")->AddComponent<BramwickKit::LanguageKit>();
        language->debugLanguageKit = true;
        auto* m = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        m->allowDebug = allowDebug;
        m->soundKit = kit;
        m->languageKit = language;
        auto* u = engine::GameObject::Create("UIController")->AddComponent<UIController>();
        u->debugUIController = true;
        fresh.EndBatch();
        EXPECT_EQ(kit->debugSoundKit, allowDebug); // at creation
        EXPECT_EQ(language->debugLanguageKit, allowDebug);
        // Still true in both passes: the UI's flag is settled only in the first frame, later than
        // those of the kits.
        EXPECT_TRUE(u->debugUIController);
        Frames(1);
        EXPECT_EQ(u->debugUIController, allowDebug); // when the scene starts
    }
}

TEST_F(GameManagerStart, ManagerIntroAndKitsSurviveTheFirstSceneReplacement) {
    world.SetActiveScene(world.CreateScene("Persistent", 0));
    world.BeginBatch();
    auto* kits = engine::GameObject::Create("Kits");
    // The kit sits below a parent instead of at the root, so the test also covers a kit that is
    // part of a larger object.
    auto* kit = engine::GameObject::Create("SoundKit", kits->transform())->AddComponent<BramwickKit::SoundKit>();
    auto* intro = engine::GameObject::Create("Intro");
    auto* other = engine::GameObject::Create("Other");
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->soundKit = kit;
    manager->bramwickIntro = intro;
    world.EndBatch();
    Frames(1);
    // `other` is destroyed with its scene and the raw pointer must not be used afterwards. The Ref
    // turns false instead, which makes the loss testable.
    engine::Ref<engine::GameObject> otherRef(other);

    // Single mode replaces the loaded scenes, so what survives must have been moved to the
    // persistent scene before this call; the frame above gave the manager its chance to do that.
    auto load = SceneManager::LoadSceneAsync("First", engine::LoadSceneMode::Single);
    Frames(2);
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(otherRef); // what nobody keeps goes with its scene
    ASSERT_TRUE(manager->soundKit);
    EXPECT_EQ(manager->soundKit->gameObject()->scene(), world.persistentScene());
    EXPECT_EQ(intro->scene(), world.persistentScene());
    EXPECT_EQ(manager->gameObject()->scene(), world.persistentScene());
}

TEST_F(GameManagerStart, AdsAreLoadedAtStartOnlyOnceTheServiceIsUp) {
    MakePersistent();
    // The recorder reports the service as not initialised, like the real manager now.
    EXPECT_FALSE(ads->isAdServiceInitialized());
    // LoadAdManual would have left an entry here, so an empty journal shows that the start made no
    // request.
    EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------------------
// Scene changes behind the curtain.

class GameManagerLoad : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakePersistent();
        manager->SetGameState(GameState::GameTitle); // the start-up sequence opens the curtain
        Seconds(3.0f);
        ASSERT_FALSE(RootActive());
        // "First" is added beside "Persistent", so a scene change in these tests begins with two
        // ordinary scenes to get rid of.
        LoadNow("First");
        first = world.FindScene("First");
    }
    engine::Scene* first = nullptr;
};

TEST_F(GameManagerLoad, LoadSceneClosesAsksForAnAdReplacesTheSceneAndOpens) {
    // Both test scenes hold a SceneMarker, so looking one up by type cannot tell old from new. The
    // Ref follows this particular marker and turns false when "First" is unloaded.
    engine::Ref<SceneMarker> oldMarker(world.FindObjectOfType<SceneMarker>());
    LogCapture log;
    manager->LoadScene("Second");
    EXPECT_TRUE(log.Contains(LogLevel::Info, ">>>>>>>>>LoadScene......"));
    // No frame has passed since LoadScene, so both requests are made inside the call itself, the
    // banner's removal before the interstitial.
    EXPECT_EQ(journal, (std::vector<std::string>{"HideMREC", "ShowAd Interstitial loadscene"}));
    EXPECT_EQ(ads->curtainAnimating, (std::vector<bool>{true, true})); // the curtain was already closing
    EXPECT_EQ(manager->newSceneName, "Second");

    Seconds(0.5f);
    EXPECT_TRUE(oldMarker); // nothing unloads before the curtain is closed
    Seconds(0.5f);          // closed: the last scene's unload is asked for
    // The unload and the load that follows it need frames of their own after the curtain has
    // closed. The Single load also takes "Persistent" away, which is why it is missing from the
    // names below.
    Frames(2);
    EXPECT_FALSE(oldMarker);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
    // The requested name is cleared once it has been used; a name left behind marks a request that
    // was never carried out.
    EXPECT_TRUE(manager->newSceneName.empty());
    ASSERT_TRUE(manager->sceneLoader);
    EXPECT_TRUE(manager->sceneLoader->isDone());
    EXPECT_TRUE(curtain->isAnimating()); // opening
    Seconds(1.0f);
    EXPECT_FALSE(curtain->isAnimating());
    EXPECT_FALSE(RootActive());
    ExpectCloudsAt(BramwickCurtain::OpenPositions);
    EXPECT_NE(world.FindObjectOfType<SceneMarker>(), nullptr);
}

TEST_F(GameManagerLoad, TheLastRemainingSceneIsReplacedByTheSingleLoad) {
    manager->LoadScene("Second");
    Seconds(3.0f);
    ASSERT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
    // "Second" is now the only scene: the engine will not unload it, the load replaces it.
    manager->LoadScene("First");
    Seconds(3.0f);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"First", "DontDestroyOnLoad"}));
    EXPECT_FALSE(curtain->isAnimating());
}

TEST_F(GameManagerLoad, ARequestWhileTheCurtainMovesLoadsNothingButKeepsTheName) {
    // This makes the curtain count as animating, so it refuses the Show inside LoadScene and drops
    // the callback that would have started the load. The ad requests do not depend on that
    // callback and are made all the same.
    curtain->LoadingScene(true);
    manager->LoadScene("Second");
    EXPECT_EQ(journal, (std::vector<std::string>{"HideMREC", "ShowAd Interstitial loadscene"}));
    curtain->LoadingScene(false);
    Seconds(3.0f);
    EXPECT_EQ(manager->newSceneName, "Second");
    EXPECT_EQ(world.FindScene("Second"), nullptr);
    EXPECT_NE(world.FindScene("First"), nullptr);
    EXPECT_FALSE(manager->sceneLoader);
}

TEST_F(GameManagerLoad, LoadSceneWithScreenOpensTheCurtainOnlyWhenAskedTo) {
    struct Case {
        bool usingCurtain;
        bool openAfter;
    };
    // The second case runs in the world the first one leaves: "Second" is then the only ordinary
    // scene and is replaced by a new copy of itself. The curtain must be open again by then.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.usingCurtain);
        buttons->SetActive(true);
        const int colour = BramwickCurtain::colorIndex;
        manager->SetGameState(GameState::Playing);
        // The coroutine runs up to its first wait within StartCoroutine, so the buttons are
        // already off on the next line.
        manager->StartCoroutine(manager->LoadSceneWithScreen("Second", c.usingCurtain));
        EXPECT_FALSE(buttons->activeSelf());
        EXPECT_FALSE(curtain->isAnimating()); // the curtain waits for the buttons to go
        Seconds(1.0f);
        EXPECT_TRUE(ui->isLoadingScence);
        EXPECT_TRUE(curtain->isAnimating());
        Seconds(1.0f);
        ExpectCloudsAt(BramwickCurtain::ClosedPositions);
        // The closing is done but the scene is not in yet. The title state may come only with the
        // new scene, two frames later.
        EXPECT_EQ(manager->gameState(), GameState::Playing);
        Frames(2);
        EXPECT_EQ(manager->gameState(), GameState::GameTitle);
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
        Seconds(1.5f);
        EXPECT_EQ(RootActive(), !c.openAfter);
        EXPECT_EQ(curtain->isAnimating(), !c.openAfter);
        EXPECT_EQ(ui->isLoadingScence, !c.openAfter);
        // This road closes the curtain in loading mode, which takes no colour step, unlike the
        // plain LoadScene.
        EXPECT_EQ(BramwickCurtain::colorIndex, colour);
        // Without usingCurtain the curtain stays closed and the loading flag stays on until
        // someone opens it. The comma keeps the wait under the same condition, so the next case
        // starts with an open curtain.
        if (!c.openAfter) curtain->LoadingScene(false), Seconds(1.0f); // as the play scene does
    }
}

TEST_F(GameManagerLoad, MinigameLoadsByBuildIndexBehindTheCurtain) {
    buttons->SetActive(true);
    manager->SetGameState(GameState::Playing);
    // Build indexes count from 0 in the fixture's list "Persistent", "First", "Second", so 2 means
    // "Second".
    manager->Minigame(2);
    EXPECT_TRUE(ui->isLoadingScence);
    // On this road the buttons stay on while the curtain closes and go only once the scene is in;
    // LoadSceneWithScreen switches them off first.
    EXPECT_TRUE(buttons->activeSelf());
    Seconds(1.0f);
    Frames(2);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_FALSE(ui->isLoadingScence);
    EXPECT_EQ(manager->gameState(), GameState::Playing); // no state change on this road
    Seconds(1.0f);
    EXPECT_FALSE(RootActive());
}

TEST_F(GameManagerLoad, ChangeOrientationTurnsOnlyToLandscape) {
    struct Case {
        bool isLandscape;
        engine::ScreenOrientation after;
    };
    for (const Case c : {Case{false, engine::ScreenOrientation::Portrait},
                         Case{true, engine::ScreenOrientation::LandscapeLeft}}) {
        SCOPED_TRACE(c.isLandscape);
        // Both cases start from Portrait, so false must leave the value untouched and true must
        // change it to LandscapeLeft.
        engine::Screen::orientation = engine::ScreenOrientation::Portrait;
        manager->ChangeOrientation(c.isLandscape);
        EXPECT_EQ(engine::Screen::orientation, c.after);
    }
}

} // namespace
} // namespace gametest
