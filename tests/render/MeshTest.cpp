/*
 * Checks the built-in primitive meshes by their geometry. The Shapes table gives the expected
 * half-size and volume of each kind, and the parameterised suite runs two tests on every entry:
 * one compares triangle winding with the vertex normals, the other measures bounds and enclosed
 * volume. A separate test covers the None kind, sharing and ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/EnumTable.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::PrimitiveMesh;
using engine::Vector3;

constexpr float Pi = 3.14159265f;

struct Shape {
    PrimitiveMesh kind;
    Vector3 extents;
    float volume; ///< 0: an open surface
};

// Extents are half-sizes, and the volumes follow from them. The capsule is 2 high with radius 0.5,
// which leaves a cylinder of height 1 plus one full sphere. The torus has ring radius 0.35 and
// tube radius 0.15, together 0.5.
const Shape Shapes[] = {
    {PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}, 1.0f},
    {PrimitiveMesh::RoundedBox, {0.5f, 0.5f, 0.5f},
     // core + slabs + quarter-cylinder edges + sphere corners, edge radius 0.15
     0.343f + 6 * 0.49f * 0.15f + 3 * 0.7f * Pi * 0.0225f + 4.0f / 3 * Pi * 0.003375f},
    {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, 4.0f / 3 * Pi * 0.125f},
    {PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}, Pi * 0.25f + 4.0f / 3 * Pi * 0.125f},
    {PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}, Pi * 0.25f * 2},
    {PrimitiveMesh::Cone, {0.5f, 0.5f, 0.5f}, Pi * 0.25f / 3},
    {PrimitiveMesh::Torus, {0.5f, 0.15f, 0.5f}, 2 * Pi * Pi * 0.35f * 0.0225f},
    {PrimitiveMesh::Quad, {0.5f, 0.5f, 0.0f}, 0.0f},
};

// GoogleTest finds this by argument lookup and prints the kind's name in place of the raw bytes of
// a Shape.
void PrintTo(const Shape& s, std::ostream* os) { *os << engine::EnumName(s.kind); }

class RenderBuiltinMesh : public ::testing::TestWithParam<Shape> {};

Vector3 At(const Mesh& m, std::uint32_t i) {
    const auto& v = m.data().vertices[i];
    return {v.px, v.py, v.pz};
}
Vector3 NormalAt(const Mesh& m, std::uint32_t i) {
    const auto& v = m.data().vertices[i];
    return {v.nx, v.ny, v.nz};
}

TEST_P(RenderBuiltinMesh, TrianglesFaceOutAlongUnitNormals) {
    const Mesh* m = Mesh::Builtin(GetParam().kind);
    ASSERT_NE(m, nullptr);
    const auto& idx = m->data().indices;
    ASSERT_FALSE(idx.empty());
    // The loops step by three and read t + 2, which stays in range only for whole triangles.
    ASSERT_EQ(idx.size() % 3, 0u);
    for (const auto& v : m->data().vertices) EXPECT_NEAR(Vector3(v.nx, v.ny, v.nz).magnitude(), 1.0f, 1e-4f);
    int wrong = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), m->data().vertices.size());
        const Vector3 a = At(*m, idx[t]), b = At(*m, idx[t + 1]), c = At(*m, idx[t + 2]);
        // The cross product of two edges points to the side the winding faces. Its dot product
        // with the summed corner normals must be positive; a triangle without area gives 0 and
        // counts as wrong too.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 n = NormalAt(*m, idx[t]) + NormalAt(*m, idx[t + 1]) + NormalAt(*m, idx[t + 2]);
        if (Vector3::Dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(RenderBuiltinMesh, HasItsSizeAndEnclosesItsVolume) {
    const Shape& s = GetParam();
    const Mesh* m = Mesh::Builtin(s.kind);
    EXPECT_NEAR(m->boundsExtents().x, s.extents.x, 1e-4f);
    EXPECT_NEAR(m->boundsExtents().y, s.extents.y, 1e-4f);
    EXPECT_NEAR(m->boundsExtents().z, s.extents.z, 1e-4f);
    EXPECT_NEAR(m->boundsCenter().magnitude(), 0.0f, 1e-4f);
    // Divergence theorem: only a closed, outward-wound surface gives its volume.
    double volume = 0.0;
    // Each triangle forms a tetrahedron with the origin, of signed volume a · (b × c) / 6.
    const auto& idx = m->data().indices;
    for (std::size_t t = 0; t < idx.size(); t += 3)
        volume += Vector3::Dot(At(*m, idx[t]), Vector3::Cross(At(*m, idx[t + 1]), At(*m, idx[t + 2]))) / 6.0;
    // Flat facets only approximate a curved surface, hence the 3 %. The quad lies in a plane
    // through the origin and sums to 0, where the added 1e-6 is the whole tolerance.
    EXPECT_NEAR(volume, s.volume, 0.03 * s.volume + 1e-6) << engine::EnumName(s.kind);
}

// The names become part of the test names, so each has to be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Shapes, RenderBuiltinMesh, ::testing::ValuesIn(Shapes),
                         [](const auto& p) { return std::string(engine::EnumName(p.param.kind)); });

TEST(RenderMesh, NoneHasNoMeshAndEachBuiltinIsSharedWithItsOwnId) {
    EXPECT_EQ(Mesh::Builtin(PrimitiveMesh::None), nullptr);
    EXPECT_EQ(Mesh::Builtin(PrimitiveMesh::Box), Mesh::Builtin(PrimitiveMesh::Box));
    EXPECT_NE(Mesh::Builtin(PrimitiveMesh::Box)->id(), Mesh::Builtin(PrimitiveMesh::Sphere)->id());
    // The quad faces a camera that looks along +z.
    for (const auto& v : Mesh::Builtin(PrimitiveMesh::Quad)->data().vertices) EXPECT_FLOAT_EQ(v.nz, -1.0f);
}

} // namespace
