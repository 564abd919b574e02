/*
 * Gathers vertices and triangle indices into one MeshData. Generators add vertices first, then
 * join them by index: Grid cuts its cells into QuadFace calls, and those end in Triangle, which
 * alone appends indices and settles the winding. Revolve adds a whole grid from a profile, which
 * Arc can fill.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <utility>

namespace engine {

std::uint32_t MeshBuilder::Add(Vector3 p, Vector3 n, float u, float v) {
    n = n.normalized();
    data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<std::uint32_t>(data.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 pa = P(a), pb = P(b), pc = P(c);
    const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // face is as long as twice the triangle's area, so this drops areas below about 5e-8. The
    // vertices stay in the list.
    if (face.sqrMagnitude() < 1e-14f) return;
    const Vector3 normals = N(a) + N(b) + N(c);
    // The summed vertex normals decide which side is outside; swapping two corners reverses the
    // winding.
    if (Vector3::Dot(face, normals) < 0.0f) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
}

void MeshBuilder::QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Revolve(const std::vector<ProfilePoint>& profile, int segments, float sweep) {
    const auto first = static_cast<std::uint32_t>(data.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[i];
        // One column more than segments: on a full turn the last repeats the first position, so
        // that u can reach 1 at the seam. segments must be at least 1.
        for (int j = 0; j <= segments; ++j) {
            const float phi = sweep * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            Add({p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s}, static_cast<float>(j) / static_cast<float>(segments),
                static_cast<float>(i) / static_cast<float>(rows > 1 ? rows - 1 : 1));
        }
    }
    Grid(first, rows, segments + 1);
}

void MeshBuilder::Grid(std::uint32_t first, int rows, int columns) {
    const auto stride = static_cast<std::uint32_t>(columns);
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            // With 3 columns and first 0, cell (1, 0) has a = 3 and the corners 3, 4, 7, 6.
            const std::uint32_t a = first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            QuadFace(a, a + 1, a + 1 + stride, a + stride);
        }
}

void MeshBuilder::Arc(std::vector<ProfilePoint>& out, float cr, float cy, float radius, float a0, float a1, int steps) {
    // Appends steps + 1 points, both ends included, after whatever out already holds, so arcs can
    // be chained.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
}

Vector3 MeshBuilder::P(std::uint32_t i) const {
    const Vertex& v = data.vertices[i];
    return {v.px, v.py, v.pz};
}

Vector3 MeshBuilder::N(std::uint32_t i) const {
    const Vertex& v = data.vertices[i];
    return {v.nx, v.ny, v.nz};
}

} // namespace engine
