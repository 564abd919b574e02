#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Routine.h"
#include "game/flow/GameState.h"
#include "kit/AnalyticsKit.h"
#include "kit/AppDefinition.h"
#include "kit/LanguageKit.h"
#include "kit/Singleton.h"
#include "kit/SoundKit.h"
#include "services/crosspromo/AdBundleLoader.h"

/// The one persistent manager of the game: it holds the game state and
/// announces every change, refers to the foundation kits, and performs every
/// scene change behind the curtain.
class GameManager : public Singleton<GameManager> {
public:
    static void Fields(engine::FieldTable<GameManager>& t);

    /// Seconds the loading routines give the curtain to close.
    static constexpr float CurtainSeconds = 1.0f;

    bool allowDebug = false; ///< false: kits and UI log nothing, state changes are not logged
    engine::Ref<BramwickKit::SoundKit> soundKit;         ///< every sound of the game goes through it
    engine::Ref<BramwickKit::AnalyticsKit> analyticsKit;
    engine::Ref<BramwickKit::LanguageKit> languageKit;
    engine::Ref<services::AdBundleLoader> adBundleLoader; ///< the maker's other apps
    engine::Ref<BramwickKit::AppDefinition> appDefinition; ///< the app's identity record
    engine::Ref<engine::GameObject> bramwickIntro;       ///< the studio intro; kept across loads
    std::string firstSceneName;                          ///< loaded by the intro; empty loads nothing
    /// Raised on every SetGameState, also when the state repeats; read gameState() in the handler.
    engine::Event<> gameStateChanged;
    std::string newSceneName;                  ///< requested behind the curtain; emptied once its load starts
    engine::AsyncOperationPtr sceneLoader;     ///< the load LoadNewScene started
    int numRoom = 0;                           ///< room the play scene opens in

    void Awake() override;
    void Start() override;

    GameState gameState() const { return state; }
    void SetGameState(GameState newState);

    /// Closes the curtain, asks for an interstitial ("loadscene"), then
    /// replaces the last scene with `sceneName` and opens the curtain. Lost
    /// (no load) while the curtain is animating.
    void LoadScene(const std::string& sceneName);
    /// For the caller to start: closes the curtain in loading mode, loads
    /// `name` and sets GameTitle; opens the curtain only with `usingCurtain`.
    engine::Routine LoadSceneWithScreen(std::string name, bool usingCurtain);
    /// Loads the scene of that build index behind the curtain.
    void Minigame(int buildIndex);
    engine::Routine MoveToScene(int buildIndex);
    /// True turns the screen to landscape-left; false changes nothing.
    void ChangeOrientation(bool isLandscape);

private:
    void AfterCurtainShow();
    engine::Routine LoadNewScene();

    GameState state = GameState::Intro;
};
