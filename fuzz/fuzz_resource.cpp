// Resource files (prefabs and data assets) loaded by path, as a scene's
// {"resource": ...} or {"prefab": ...} does; a prefab is then instanced.
#include "app/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitWithGameData();
    playhouse::Game::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteFile(fuzzsupport::DataDir() / "resources/Fuzz/Input.json", data, size);
    engine::LogCapture quiet(fuzzsupport::Echo());
    engine::World world;
    engine::Object* loaded = engine::Resources::Load("Fuzz/Input");
    if (auto* prefab = dynamic_cast<engine::GameObject*>(loaded)) {
        world.SetActiveScene(world.CreateScene("FuzzScene"));
        engine::Instantiate(prefab);
    }
    return 0;
}
