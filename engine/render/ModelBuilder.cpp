/*
 * Merges the shapes of a recipe into one mesh per material for each part. Build walks the part
 * tree through BuildPart, which has ShapeMesh generate a shape in its own space and Append bake
 * the shape's transform into the vertices. The part's own transform is only copied to the result,
 * to be applied when the model is instanced or measured. Ranges are not tested again here, so the
 * recipe must be one that ModelRecipe::Parse accepted.
 */
#include "engine/render/ModelBuilder.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

/// Appends a shape's mesh moved into the part's space. Normals go through
/// the inverse scale; a mirroring scale turns the triangles around.
void Append(MeshData& into, const MeshData& shape, const ModelShape& s) {
    // A shape's indices count from 0 and must be shifted past the vertices already merged: index 2
    // of a shape appended after 24 vertices becomes 26.
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    // Needs a scale without zeros; the recipe reader refuses anything nearer to 0 than 0.001. With
    // scale (2, 1, 1) the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), about (0.45, 0.89, 0)
    // once normalized.
    const Vector3 inv(1.0f / s.scale.x, 1.0f / s.scale.y, 1.0f / s.scale.z);
    for (const Vertex& v : shape.vertices) {
        const Vector3 p = s.rotation * Vector3(v.px * s.scale.x, v.py * s.scale.y, v.pz * s.scale.z) + s.position;
        const Vector3 n = (s.rotation * Vector3(v.nx * inv.x, v.ny * inv.y, v.nz * inv.z)).normalized();
        into.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v});
    }
    // Only an odd number of negative axes mirrors: (-1, 1, 1) has a negative product and swaps two
    // corners, while (-1, -1, 1) is a half turn and keeps the winding.
    const bool mirrored = s.scale.x * s.scale.y * s.scale.z < 0.0f;
    for (std::size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        const std::uint32_t a = shape.indices[t], b = shape.indices[t + 1], c = shape.indices[t + 2];
        if (mirrored) into.indices.insert(into.indices.end(), {first + a, first + c, first + b});
        else into.indices.insert(into.indices.end(), {first + a, first + b, first + c});
    }
}

std::size_t Vertices(const std::vector<BuiltModel::Part>& parts) {
    std::size_t n = 0;
    for (const auto& p : parts) {
        for (const auto& m : p.meshes) n += m.mesh->data().vertices.size();
        n += Vertices(p.parts);
    }
    return n;
}

BuiltModel::Part BuildPart(const ModelRecipe& recipe, const ModelPart& part, const std::string& prefix) {
    BuiltModel::Part out;
    out.name = part.name;
    out.position = part.position;
    out.rotation = part.rotation;
    out.scale = part.scale;
    const std::string path = prefix + ":" + part.name;
    // merged[i] gathers the geometry of out.meshes[i], so the two lists must grow together. Shapes
    // in yellow, black and yellow go to slots 0, 1 and 0 and leave two meshes.
    std::vector<MeshData> merged;
    for (const ModelShape& s : part.shapes) {
        std::size_t slot = 0;
        while (slot < out.meshes.size() && out.meshes[slot].material != s.material) ++slot;
        if (slot == out.meshes.size()) {
            const Color* c = recipe.ColorOf(s.material);
            out.meshes.push_back({s.material, c ? *c : Color::white(), nullptr});
            merged.emplace_back();
        }
        Append(merged[slot], ModelBuilder::ShapeMesh(s), s);
    }
    for (std::size_t i = 0; i < merged.size(); ++i)
        out.meshes[i].mesh = std::make_shared<const Mesh>(path + ":" + out.meshes[i].material, std::move(merged[i]));
    // The prefix grows by one name per level, so a part Head inside Body of Duck names its meshes
    // "Duck:Body:Head:" plus the material.
    for (const ModelPart& child : part.parts) out.parts.push_back(BuildPart(recipe, child, prefix + ":" + part.name));
    return out;
}

} // namespace

std::size_t BuiltModel::vertexCount() const { return Vertices(parts); }

MeshData ModelBuilder::ShapeMesh(const ModelShape& s) {
    using K = ModelShapeKind;
    switch (s.kind) {
    case K::Box: return MeshShapes::RoundedBox(s.size, s.bevel);
    case K::Ellipsoid: return MeshShapes::Ellipsoid(s.size);
    case K::Superellipsoid: return MeshShapes::Superellipsoid(s.size, s.exponents.x, s.exponents.y);
    case K::Capsule: return MeshShapes::Capsule(s.radius, s.height);
    case K::Cylinder: return MeshShapes::Frustum(s.radius, s.radius, s.height, s.bevel, s.segments);
    case K::Cone: return MeshShapes::Frustum(s.radius, s.radiusTop, s.height, s.bevel, s.segments);
    case K::Torus: return MeshShapes::Torus(s.radius, s.thickness * 0.5f, s.sweep * DegToRad);
    case K::Lathe: return MeshShapes::Lathe(s.points, s.segments);
    case K::Extrusion: return MeshShapes::Extrusion(s.points, s.depth, s.bevel);
    }
    return {};
}

BuiltModel ModelBuilder::Build(const ModelRecipe& recipe, const std::string& name) {
    BuiltModel out;
    for (const ModelPart& part : recipe.parts) out.parts.push_back(BuildPart(recipe, part, name));
    return out;
}

} // namespace engine
