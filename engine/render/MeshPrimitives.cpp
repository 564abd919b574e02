/*
 * Builds the built-in shapes and hands out one shared Mesh for each. The first Builtin call makes
 * them all, with names from EnumTable and vertex data from Make; later calls only index the stored
 * array by enum value. Box and Quad are assembled here, while the others come from MeshShapes with
 * fixed sizes.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

constexpr float Pi = MeshBuilder::Pi;

MeshData Box() {
    MeshBuilder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // The other two axes in cyclic order: for axis 1, u runs along z and v along x. The
            // corner order need not suit both signs, because Triangle corrects the winding.
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            const Vector3 c = n * 0.5f;
            const auto a = b.Add(c - u - v, n, 0, 0);
            const auto bb = b.Add(c + u - v, n, 1, 0);
            const auto cc = b.Add(c + u + v, n, 1, 1);
            const auto d = b.Add(c - u + v, n, 0, 1);
            b.QuadFace(a, bb, cc, d);
        }
    return b.data;
}

MeshData Quad() {
    MeshBuilder b;
    const Vector3 n = Vector3::back();
    const auto a = b.Add({-0.5f, -0.5f, 0}, n, 0, 0);
    const auto bb = b.Add({0.5f, -0.5f, 0}, n, 1, 0);
    const auto c = b.Add({0.5f, 0.5f, 0}, n, 1, 1);
    const auto d = b.Add({-0.5f, 0.5f, 0}, n, 0, 1);
    b.QuadFace(a, bb, c, d);
    return b.data;
}

MeshData Sphere() { return MeshShapes::Ellipsoid(Vector3::one()); }
MeshData Capsule() { return MeshShapes::Capsule(0.5f, 2.0f); }
MeshData Cylinder() { return MeshShapes::Frustum(0.5f, 0.5f, 2.0f, 0.0f, 32); }
MeshData Cone() { return MeshShapes::Frustum(0.5f, 0.0f, 1.0f, 0.0f, 32); }
// Ring radius 0.35 plus tube radius 0.15 reaches 0.5 from the axis, so 1 across.
MeshData Torus() { return MeshShapes::Torus(0.35f, 0.15f, 2.0f * Pi); }
MeshData RoundedBox() { return MeshShapes::RoundedBox(Vector3::one(), 0.15f); }

MeshData Make(PrimitiveMesh kind) {
    switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere();
    case PrimitiveMesh::Capsule: return Capsule();
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Cone: return Cone();
    case PrimitiveMesh::Quad: return Quad();
    case PrimitiveMesh::RoundedBox: return RoundedBox();
    case PrimitiveMesh::Torus: return Torus();
    case PrimitiveMesh::None: break;
    }
    return {};
}

} // namespace

const Mesh* Mesh::Builtin(PrimitiveMesh kind) {
    static const auto all = [] {
        // Indexed by enum value, so the size must cover the largest member. A new shape needs a
        // larger array, an EnumTable entry and a case in Make.
        std::array<std::unique_ptr<Mesh>, 9> meshes;
        for (const auto& [member, name] : EnumTable(PrimitiveMesh{}))
            if (member != PrimitiveMesh::None)
                meshes[static_cast<std::size_t>(member)] = std::make_unique<Mesh>(name, Make(member));
        return meshes;
    }();
    const auto index = static_cast<std::size_t>(kind);
    // None's slot was left empty and gives null, and so does a value beyond the array.
    return index < all.size() ? all[index].get() : nullptr;
}

} // namespace engine
