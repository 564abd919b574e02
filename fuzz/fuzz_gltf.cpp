// Binary glTF (.glb) models, read as the model library reads a .glb that
// replaces a recipe. A read model holds what every model holds, and writing
// it out and reading it back gives the same vertices.
#include <cstdlib>
#include <string>

#include "engine/render/GltfModel.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::BuiltModel model;
    std::string error;
    if (!engine::GltfModel::Read(bytes, "Models/Fuzz", model, error)) {
        if (error.empty() || !model.parts.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (model.parts.empty()) std::abort();
    fuzzsupport::CheckModel(model.parts);
    engine::BuiltModel back;
    if (!engine::GltfModel::Read(engine::GltfModel::Write(model), "Models/Fuzz", back, error)) std::abort();
    if (back.vertexCount() != model.vertexCount()) std::abort();
    return 0;
}
