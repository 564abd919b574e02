#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// A point of a profile turned around the y axis, with its normal in the
/// same plane.
struct ProfilePoint {
    float r, y;   ///< distance from the y axis, height
    float nr, ny; ///< normal
};

/// Collects vertices and triangles for the generated meshes. Triangles turn
/// to face along their vertex normals, so a generator can ignore winding.
class MeshBuilder {
public:
    static constexpr float Pi = 3.14159265358979f;

    MeshData data;

    /// Adds a vertex; the normal is normalised here.
    std::uint32_t Add(Vector3 p, Vector3 n, float u, float v);
    /// Skips slivers (poles, cone tips, zero-length strips).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// Turns a profile strip around the y axis by `sweep` radians, from +x towards +z.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments, float sweep = 2.0f * Pi);
    /// Joins a grid of `rows` × `columns` vertices added row by row from `first`.
    void Grid(std::uint32_t first, int rows, int columns);

    /// Points on a circle arc in the profile plane, from angle a0 to a1 (radians).
    static void Arc(std::vector<ProfilePoint>& out, float cr, float cy, float radius, float a0, float a1, int steps);

private:
    Vector3 P(std::uint32_t i) const;
    Vector3 N(std::uint32_t i) const;
};

} // namespace engine
