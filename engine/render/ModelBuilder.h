#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelRecipe.h"

namespace engine {

/// A model's meshes, made from its recipe: for every part one mesh per
/// material, everything in the part's own space. Plain data, so a worker
/// thread can make it; the world wraps it into a Model.
struct BuiltModel {
    struct PartMesh {
        std::string material;
        Color color;
        std::shared_ptr<const Mesh> mesh;
    };
    struct Part {
        std::string name;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale = Vector3::one();
        std::vector<PartMesh> meshes; ///< in the order the recipe first names each material
        std::vector<Part> parts;
    };
    std::vector<Part> parts;
    std::string warning; ///< a fault that did not stop the build (a broken .glb drawn from its recipe)

    /// Vertices of every part mesh.
    std::size_t vertexCount() const;
};

/// Turns a checked recipe into meshes. Pure and thread-safe.
class ModelBuilder {
public:
    /// `name` prefixes the meshes' names ("Duck" → "Duck:Body:yellow").
    static BuiltModel Build(const ModelRecipe& recipe, const std::string& name);
    /// The mesh of one shape, in the shape's own space (before its transform).
    static MeshData ShapeMesh(const ModelShape& shape);
};

} // namespace engine
