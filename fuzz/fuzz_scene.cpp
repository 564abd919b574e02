// Scene files: parsed by the loader's own file reader, then built into a
// scene with every component type of the game registered.
#include "app/Game.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitWithGameData();
    playhouse::Game::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::DataDir() / "Input.scene.json";
    fuzzsupport::WriteFile(file, data, size);
    engine::LogCapture quiet(fuzzsupport::Echo());
    engine::World world;
    engine::Json doc;
    if (!engine::SceneLoader::ReadJsonFile(file, doc)) return 0;
    engine::Scene* scene = world.CreateScene("FuzzScene");
    engine::SceneLoader::LoadInto(scene, doc, file);
    return 0;
}
