#pragma once
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "app/Game.h"
#include "game/flow/GameManager.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace testroom {

/// A clean run on the project's data: the game's data folder, writes into
/// `dataDir`, every component registered and the singletons forgotten.
inline void PrepareRun(const std::string& data, const std::string& dataDir) {
    setenv("PLAYHOUSE_DATA", data.c_str(), 1);
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(dataDir);
    playhouse::Game::RegisterAll();
    GameManager::ResetForTests();
    SceneSound::ResetForTests();
    BramwickKit::Singleton<BramwickKit::SoundKit>::ResetForTests();
}

/// The kits and the game manager a test room needs, without the persistent
/// UI whose curtain would cover the first seconds.
inline void MakeKits(engine::World& world) {
    world.SetActiveScene(world.CreateScene("Kits"));
    world.BeginBatch();
    engine::GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
    engine::GameObject::Create("SceneSound")->AddComponent<SceneSound>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->allowDebug = true;
    world.EndBatch();
}

} // namespace testroom
