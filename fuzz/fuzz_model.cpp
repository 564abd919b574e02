// Model recipes: read and built through the model library's file path.
// A built model has only finite vertices, unit normals and indices in range.
#include "engine/render/ModelLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzzsupport::DataDir() / "models";
    fuzzsupport::WriteFile(folder / "Fuzz/Input.json", data, size);
    engine::BuiltModel model;
    std::string error;
    if (!engine::ModelLibrary::Build(folder.string(), "Models/Fuzz/Input", model, error)) {
        if (error.empty() || !model.parts.empty()) std::abort(); // a failure says why and leaves nothing
        return 0;
    }
    if (model.parts.empty()) std::abort();
    fuzzsupport::CheckModel(model.parts);
    return 0;
}
