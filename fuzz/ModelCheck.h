#pragma once
// What every model read from outside input must hold, whatever the input:
// named parts that draw something, finite vertices, unit normals, indices in range.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/ModelBuilder.h"

namespace fuzzsupport {

inline void CheckModel(const std::vector<engine::BuiltModel::Part>& parts) {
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
        CheckModel(part.parts);
    }
}

} // namespace fuzzsupport
