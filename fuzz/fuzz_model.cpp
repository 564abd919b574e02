// Model recipes: read and built through the model library's file path.
// A built model has only finite vertices, unit normals and indices in range.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/render/ModelLibrary.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Check(const std::vector<engine::BuiltModel::Part>& parts) {
    for (const auto& part : parts) {
        if (part.name.empty() || (part.meshes.empty() && part.parts.empty())) std::abort();
        for (const auto& m : part.meshes) {
            const auto& data = m.mesh->data();
            for (const auto& v : data.vertices) {
                if (!std::isfinite(v.px) || !std::isfinite(v.py) || !std::isfinite(v.pz)) std::abort();
                if (std::fabs(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz) - 1.0f) > 1e-3f) std::abort();
            }
            if (data.indices.size() % 3 != 0) std::abort();
            for (auto i : data.indices)
                if (i >= data.vertices.size()) std::abort();
        }
        Check(part.parts);
    }
}

} // namespace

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
    Check(model.parts);
    return 0;
}
