#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// The built-in meshes, all centred on the origin: Box, RoundedBox (edge
/// radius 0.15) and Sphere 1 across; Capsule and Cylinder 1 across and 2
/// tall; Cone 1 across and 1 tall (apex up); Quad 1 × 1 in the xy plane
/// facing −z; Torus 1 across lying in the xz plane.
enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Cone, Quad, RoundedBox, Torus };

constexpr auto EnumTable(PrimitiveMesh) {
    return std::array{std::pair{PrimitiveMesh::None, "None"},         std::pair{PrimitiveMesh::Box, "Box"},
                      std::pair{PrimitiveMesh::Sphere, "Sphere"},     std::pair{PrimitiveMesh::Capsule, "Capsule"},
                      std::pair{PrimitiveMesh::Cylinder, "Cylinder"}, std::pair{PrimitiveMesh::Cone, "Cone"},
                      std::pair{PrimitiveMesh::Quad, "Quad"},         std::pair{PrimitiveMesh::RoundedBox, "RoundedBox"},
                      std::pair{PrimitiveMesh::Torus, "Torus"}};
}

/// Triangles with normals and texture coordinates. Triangles wind so that
/// Cross(b − a, c − a) points out of the surface.
class Mesh {
public:
    Mesh(std::string meshName, MeshData meshData);

    /// The shared built-in mesh; null for None.
    static const Mesh* Builtin(PrimitiveMesh kind);

    std::uint64_t id() const { return meshId; }
    const std::string& name() const { return meshName; }
    const MeshData& data() const { return meshData; }
    /// Axis-aligned bounds in the mesh's own space.
    Vector3 boundsCenter() const { return center; }
    Vector3 boundsExtents() const { return extents; }
    /// Radius of a sphere around boundsCenter holding every vertex.
    float boundsRadius() const { return radius; }

private:
    std::uint64_t meshId;
    std::string meshName;
    MeshData meshData;
    Vector3 center, extents;
    float radius = 0.0f;
};

} // namespace engine
