#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A generated mesh as a resource, so a MeshRenderer's "sharedMesh" can name
/// it and a copy or the dump can refer to it by path. Models add one per
/// part and material ("Models/Duck:Body:yellow").
class MeshAsset : public Object {
public:
    explicit MeshAsset(std::shared_ptr<const Mesh> value) : shared(std::move(value)) { SetName(shared->name()); }
    const Mesh* mesh() const { return shared.get(); }
    /// The same mesh for another asset that names it differently.
    const std::shared_ptr<const Mesh>& sharedMesh() const { return shared; }

private:
    std::shared_ptr<const Mesh> shared;
};

} // namespace engine
