#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// The shapes models are made of, each centred on the origin with smooth,
/// unit normals and triangles wound outwards. Sizes are full sizes
/// (diameters, heights), not half sizes. The generators trust their
/// arguments (finite, positive where a size); ModelRecipe checks them.
class MeshShapes {
public:
    /// A box whose edges and corners are rounded by `bevel` (0: sharp; at
    /// most half the smallest side).
    static MeshData RoundedBox(const Vector3& size, float bevel);
    static MeshData Ellipsoid(const Vector3& size);
    /// |x|^(2/h) + |z|^(2/h) raised to h/v, plus |y|^(2/v), is one: exponents
    /// 1 give the ellipsoid, smaller ones a rounder box (a pillow, a loaf),
    /// 2 a diamond.
    static MeshData Superellipsoid(const Vector3& size, float vertical, float horizontal);
    /// Upright; `height` is end to end, at least twice the radius.
    static MeshData Capsule(float radius, float height);
    /// Upright cylinder or cone (radiusTop 0), its rims rounded by `bevel`.
    static MeshData Frustum(float radius, float radiusTop, float height, float bevel, int segments);
    /// Lying in the xz plane; `sweep` radians of it from +x towards +z (open ends below a full turn).
    static MeshData Torus(float radius, float thickness, float sweep);
    /// A profile of (distance from the y axis, height) points turned around
    /// the y axis. Normals are smooth along it; a point given twice in a row
    /// is a crease.
    static MeshData Lathe(const std::vector<Vector2>& profile, int segments);
    /// A closed outline in the xy plane pushed `depth` along z, its front and
    /// back edges rounded by `bevel`. Corners sharper than about 50° keep a crease.
    static MeshData Extrusion(const std::vector<Vector2>& outline, float depth, float bevel);

    /// Twice the signed area of a closed outline: positive when counter-clockwise.
    static float TwiceArea(const std::vector<Vector2>& outline);
};

} // namespace engine
