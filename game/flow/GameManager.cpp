/*
 * Holds the game state and the kits that outlive scenes, and changes scenes in three ways.
 * LoadScene waits for the curtain's callback, then unloads the last scene and passes the new load
 * to the curtain. LoadSceneWithScreen and MoveToScene use fixed waits instead and allow the
 * activation themselves. newSceneName carries the target from LoadScene to the coroutine, and
 * listeners follow the state through gameStateChanged.
 */
#include "game/flow/GameManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/UIController.h"
#include "services/ads/AdManager.h"

using engine::AsyncOperationPtr;
using engine::LoadSceneMode;
using engine::SceneManager;

namespace {

// Null both without a UI controller and with one that has no curtain, so callers need a single
// test.
BramwickCurtain* Curtain() {
    UIController* ui = UIController::instance();
    return ui ? ui->curtain.get() : nullptr;
}

void HideButtons() {
    UIController* ui = UIController::instance();
    if (ui && ui->btnGroup) ui->btnGroup->SetActive(false);
}

/// Only roots survive a load, so the whole tree the component sits in is kept.
void KeepAcrossLoads(const engine::Component* component) {
    if (component) engine::DontDestroyOnLoad(component->transform()->root()->gameObject());
}

} // namespace

void GameManager::Fields(engine::FieldTable<GameManager>& t) {
    t.Field("allowDebug", &GameManager::allowDebug);
    t.Field("soundKit", &GameManager::soundKit);
    t.Field("analyticsKit", &GameManager::analyticsKit);
    t.Field("languageKit", &GameManager::languageKit);
    t.Field("adBundleLoader", &GameManager::adBundleLoader);
    t.Field("appDefinition", &GameManager::appDefinition);
    t.Field("bramwickIntro", &GameManager::bramwickIntro);
    t.Field("firstSceneName", &GameManager::firstSceneName);
    t.State("gameState", &GameManager::state);
    t.State("newSceneName", &GameManager::newSceneName);
    t.Field("numRoom", &GameManager::numRoom);
}

void GameManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The manager refers to the kits for the whole run; left in the persistent
    // scene they would go with its first replacement and every sound with them.
    KeepAcrossLoads(soundKit.get());
    KeepAcrossLoads(analyticsKit.get());
    KeepAcrossLoads(languageKit.get());
    KeepAcrossLoads(adBundleLoader.get());
    // Every text of the game reads its language through this one kit.
    BramwickKit::LanguageKit::Use(languageKit.get());
    // Debug flags are only cleared here: with allowDebug on, each kit keeps its own setting rather
    // than being switched on.
    if (!allowDebug && soundKit) soundKit->debugSoundKit = false;
    if (!allowDebug && languageKit) languageKit->debugLanguageKit = false;
    if (adBundleLoader) {
        if (!allowDebug) adBundleLoader->debugAdBundleLoader = false;
        // The catalogue hides this app's own entry.
        if (!adBundleLoader->appDefinition) adBundleLoader->appDefinition = appDefinition;
    }
}

void GameManager::Start() {
    if (!allowDebug)
        if (UIController* ui = UIController::instance()) ui->debugUIController = false;
    if (bramwickIntro) engine::DontDestroyOnLoad(bramwickIntro.get());
    services::AdManager* ads = services::AdManager::Instance();
    if (ads && ads->isAdServiceInitialized()) ads->LoadAdManual();
}

void GameManager::SetGameState(GameState newState) {
    // Stored before the event goes out, because listeners such as GameDelegate take no argument
    // and read the new state back from the manager.
    state = newState;
    gameStateChanged.Invoke();
    if (allowDebug)
        engine::Debug::Log(std::string("<color=green>Game State Changed : ") + engine::EnumName(newState) + "</color>");
}

void GameManager::LoadScene(const std::string& sceneName) {
    engine::Debug::Log(">>>>>>>>>LoadScene......");
    if (BramwickCurtain* curtain = Curtain()) {
        // The callback runs at a time the curtain chooses, so it holds a Ref and tests it, and
        // does nothing if the manager has gone by then.
        engine::Ref<GameManager> self(this);
        curtain->Show([self] {
            if (self) self->AfterCurtainShow();
        });
    }
    newSceneName = sceneName;
    if (services::AdManager* ads = services::AdManager::Instance()) {
        ads->HideMREC();
        ads->ShowAd(services::AdType::Interstitial, "loadscene");
    }
}

void GameManager::AfterCurtainShow() {
    if (!newSceneName.empty()) StartCoroutine(LoadNewScene());
}

engine::Routine GameManager::LoadNewScene() {
    AsyncOperationPtr unload;
    // With two scenes loaded the count is 2, and the one at position 1 is unloaded.
    if (const int count = SceneManager::sceneCount(); count > 0)
        if (engine::Scene* last = SceneManager::GetSceneAt(count - 1)) unload = SceneManager::UnloadSceneAsync(last->name());
    // The engine keeps the last remaining scene; the single load replaces it.
    if (unload) co_await unload;
    else co_await engine::NextFrame{};

    sceneLoader = SceneManager::LoadSceneAsync(newSceneName, LoadSceneMode::Single);
    // Holds the new scene back when it is ready. This routine does not lift the hold; the
    // operation is passed to the curtain below.
    if (sceneLoader) sceneLoader->allowSceneActivation = false;
    if (BramwickCurtain* curtain = Curtain()) curtain->Hide(sceneLoader);
    // Cleared once the load has taken the name, so a repeated curtain callback finds it empty and
    // starts no second load.
    newSceneName.clear();
    co_await sceneLoader;
}

// The name is taken by value because the coroutine outlives the call: a reference to the caller's
// string could dangle after the first wait.
engine::Routine GameManager::LoadSceneWithScreen(std::string name, bool usingCurtain) {
    HideButtons();
    // Two waits of CurtainSeconds pass before the load begins, with the curtain called in between
    // them.
    co_await engine::WaitForSeconds{CurtainSeconds};
    if (BramwickCurtain* curtain = Curtain()) curtain->LoadingScene(true);
    co_await engine::WaitForSeconds{CurtainSeconds};
    const AsyncOperationPtr load = SceneManager::LoadSceneAsync(name, LoadSceneMode::Single);
    if (!load) co_return;
    // The frame that reports the load done still counts: a load allowed to
    // activate may finish without a frame at 0.9 in between.
    do {
        co_await engine::NextFrame{};
        if (load->progress() >= 0.9f) {
            load->allowSceneActivation = true;
            if (usingCurtain)
                if (BramwickCurtain* curtain = Curtain()) curtain->LoadingScene(false);
            // GameDelegate answers this state, and its Update drops the title card if the curtain
            // is still moving.
            SetGameState(GameState::GameTitle);
        }
    } while (!load->isDone());
}

void GameManager::Minigame(int buildIndex) { StartCoroutine(MoveToScene(buildIndex)); }

// Differs from LoadSceneWithScreen in that it picks the scene by build index, waits once and
// leaves the game state alone. The buttons are hidden only when the new scene is about to come in,
// not at the start.
engine::Routine GameManager::MoveToScene(int buildIndex) {
    if (BramwickCurtain* curtain = Curtain()) curtain->LoadingScene(true);
    co_await engine::WaitForSeconds{CurtainSeconds};
    const AsyncOperationPtr load = SceneManager::LoadSceneAsync(buildIndex, LoadSceneMode::Single);
    if (!load) co_return;
    do {
        co_await engine::NextFrame{};
        // True on each frame from 0.9 until the load is done, so the calls inside can run more
        // than once.
        if (load->progress() >= 0.9f) {
            load->allowSceneActivation = true;
            if (BramwickCurtain* curtain = Curtain()) curtain->LoadingScene(false);
            HideButtons();
        }
    } while (!load->isDone());
}

void GameManager::ChangeOrientation(bool isLandscape) {
    if (isLandscape) engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
}
