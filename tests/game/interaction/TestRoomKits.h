#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

namespace testroom {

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
