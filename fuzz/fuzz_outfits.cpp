// The outfit file, read when the game starts and written after each save. A
// file it takes must come back unchanged from a save, every name it keeps
// must be a plain asset name, and a file it refuses must change nothing.
#include <cstdlib>
#include <vector>

#include "app/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "fuzz/FuzzSupport.h"
#include "game/customize/CharacterData.h"
#include "game/customize/CharacterDataConvert.h"
#include "game/customize/ClothResources.h"

namespace {

// Points at the eight name fields instead of copying them. An empty name passes without being
// asked about, so a slot with nothing set counts as plain, and the first name that fails ends the
// check.
bool NamesArePlain(const CharacterClothData& d) {
    for (const std::string* name : {&d.m_hairMesh, &d.m_hairMaterial, &d.m_shirtMesh, &d.m_sleeveL, &d.m_sleeveR,
                                    &d.m_shirtMaterial, &d.m_shortMesh, &d.m_shortMaterial})
        if (!name->empty() && !ClothResources::IsPlainAssetName(*name)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    engine::Application::SetDataDir(fuzzsupport::UserDir().string());
    playhouse::Game::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Each input starts from an empty folder, otherwise a file saved by the previous one could be
    // read here.
    fuzzsupport::Clear(fuzzsupport::UserDir());
    const auto file = fuzzsupport::UserDir() / CharacterDataConvert::FileName;
    fuzzsupport::WriteFile(file, bytes, size);
    engine::LogCapture quiet(fuzzsupport::Echo());
    engine::World world;
    CharacterData data;
    data.characterCloths.resize(4);
    // Makes one slot differ from a default one, so a refused file that blanked the outfits would
    // show up against built.
    data.characterCloths[1].m_hairMesh = "Hair_Bun";
    const std::vector<CharacterClothData> built = data.characterCloths;
    auto* convert = engine::GameObject::Create("Convert")->AddComponent<CharacterDataConvert>();
    convert->dataSO = &data;
    CharacterDataConvert::ResetForTests();

    convert->ReadData();
    // The file still being there after the read is the sign that it was accepted.
    const bool taken = std::filesystem::exists(file);
    if (!taken && data.characterCloths != built) {
        engine::Debug::LogError("a refused file changed the outfits");
        std::abort();
    }
    // Runs for refused files too.
    for (const auto& slot : data.characterCloths)
        if (!NamesArePlain(slot)) {
            engine::Debug::LogError("a name that is not plain was kept");
            std::abort();
        }
    const std::vector<CharacterClothData> read = data.characterCloths;
    // A save that reports failure leaves nothing to compare.
    if (!convert->WriteData()) return 0;
    // Puts the starting outfits back, so the comparison below passes only if the second read
    // brings the values from the file. Left as they were, they would match by themselves.
    data.characterCloths = built;
    convert->ReadData();
    if (data.characterCloths != read) {
        engine::Debug::LogError("lost in a round trip");
        std::abort();
    }
    return 0;
}
