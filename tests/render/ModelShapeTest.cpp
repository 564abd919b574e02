/*
 * Builds a mesh for each kind of shape and compares it with geometry worked out by formula. Cases
 * pairs a ModelShape with its expected half extents and, for closed shapes with a simple formula,
 * its volume; the first test sends each through ShapeMesh and Mesh and measures bounds, normals,
 * winding and volume. The second looks at the normals where a lathe profile repeats a point.
 * Inside Cases one shape variable is changed step by step, so the order of its lines matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"

namespace {

using engine::MeshData;
using engine::ModelShape;
using engine::ModelShapeKind;
using engine::Vector2;
using engine::Vector3;

constexpr double Pi = 3.14159265358979;

struct Case {
    std::string name;
    ModelShape shape;
    // Half sizes, measured from the centre of the bounds: a box 0.4 wide has 0.2 here.
    Vector3 extents;
    double volume; ///< 0: open or not worked out by hand
};

ModelShape Shape(ModelShapeKind kind) {
    ModelShape s;
    s.kind = kind;
    return s;
}

/// A rounded box's volume: core, face slabs, edge quarter-cylinders, corner spheres.
double RoundedBoxVolume(double a, double b, double c, double r) {
    // The sides of the core left after taking r off both ends; r may be at most half the smallest
    // side, or one of them turns negative. For 0.4, 0.3, 0.2 and r = 0.05 they are 0.3, 0.2 and
    // 0.1.
    const double x = a - 2 * r, y = b - 2 * r, z = c - 2 * r;
    // The four quarter-cylinders along one direction make a whole one, and the eight corners make
    // one sphere. With the numbers above: 0.006 + 0.011 + 0.0047 + 0.0005, about 0.0222 against
    // 0.024 for the sharp box.
    return x * y * z + 2 * r * (x * y + y * z + x * z) + Pi * r * r * (x + y + z) + 4.0 / 3 * Pi * r * r * r;
}

/// A cylinder whose two rims are rounded by b, by Pappus over its half section.
double RoundedCylinderVolume(double radius, double h, double b) {
    // The area rounding takes off one corner of the half section: a square of side b less a
    // quarter disc. b must be above 0, since the next step divides by this area.
    const double corner = b * b - Pi * b * b / 4;
    // Distance of that sliver from the axis: the square's moment less the quarter disc's, over the
    // area. A quarter disc's centroid lies 4b / (3 Pi) from its straight edges, which here start
    // at radius - b.
    const double centroid = (b * b * (radius - b / 2) - Pi * b * b / 4 * (radius - b + 4 * b / (3 * Pi))) / corner;
    // The full half section has area radius * h and its centroid at radius / 2, hence the first
    // term. Both rims lose a corner, hence the 2.
    return 2 * Pi * (radius * radius * h / 2 - 2 * corner * centroid);
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    ModelShape s = Shape(ModelShapeKind::Box);
    s.size = {0.4f, 0.3f, 0.2f};
    out.push_back({"sharp box", s, {0.2f, 0.15f, 0.1f}, 0.4 * 0.3 * 0.2});
    // Still the box from above, so its size carries over; the outer extents stay the same because
    // a bevel cuts inward.
    s.bevel = 0.05f;
    out.push_back({"bevelled box", s, {0.2f, 0.15f, 0.1f}, RoundedBoxVolume(0.4, 0.3, 0.2, 0.05)});
    s = Shape(ModelShapeKind::Ellipsoid);
    s.size = {0.4f, 0.2f, 0.6f};
    out.push_back({"ellipsoid", s, {0.2f, 0.1f, 0.3f}, 4.0 / 3 * Pi * 0.2 * 0.1 * 0.3});
    s = Shape(ModelShapeKind::Superellipsoid);
    s.size = {0.4f, 0.2f, 0.6f};
    // With both exponents 0.5, the 0.25 in the volume is e1·e2, and the beta arguments are 0.5 / 2
    // + 1 = 1.25 with 0.5, then 0.5 / 2 = 0.25 twice.
    s.exponents = {0.5f, 0.5f};
    // 2abc·e1·e2·B(e1/2 + 1, e1)·B(e2/2, e2/2) over the half axes.
    out.push_back({"superellipsoid", s, {0.2f, 0.1f, 0.3f},
                   2 * 0.2 * 0.1 * 0.3 * 0.25 * std::beta(1.25, 0.5) * std::beta(0.25, 0.25)});
    s = Shape(ModelShapeKind::Capsule);
    s.radius = 0.1f;
    s.height = 0.5f;
    // The height counts the round ends: 0.5 - 2 * 0.1 leaves a straight 0.3, and the two ends add
    // up to one sphere.
    out.push_back({"capsule", s, {0.1f, 0.25f, 0.1f}, Pi * 0.01 * 0.3 + 4.0 / 3 * Pi * 0.001});
    s = Shape(ModelShapeKind::Cylinder);
    s.radius = s.radiusTop = 0.2f;
    s.height = 0.3f;
    out.push_back({"cylinder", s, {0.2f, 0.15f, 0.2f}, Pi * 0.04 * 0.3});
    s.bevel = 0.06f;
    out.push_back({"cylinder with rounded rims", s, {0.2f, 0.15f, 0.2f}, RoundedCylinderVolume(0.2, 0.3, 0.06)});
    s = Shape(ModelShapeKind::Cone);
    s.radius = 0.2f;
    s.height = 0.3f;
    // radiusTop keeps its default, and the expected volume, a third of the cylinder's, is that of
    // a cone running to a point.
    out.push_back({"cone", s, {0.2f, 0.15f, 0.2f}, Pi * 0.04 * 0.3 / 3});
    s.radiusTop = 0.1f;
    // A cut cone holds Pi h / 3 times R² + R r + r², here 0.04 + 0.02 + 0.01.
    out.push_back({"cut cone", s, {0.2f, 0.15f, 0.2f}, Pi * 0.3 / 3 * (0.04 + 0.02 + 0.01)});
    s.bevel = 0.03f;
    // The bottom rim's arc ends where the side begins, inside the sharp corner.
    const double rim = 0.2 - 0.03 * std::tan((Pi / 2 + std::atan(0.1 / 0.3)) / 2) + 0.03;
    // The arc's centre sits at about 0.2 - 0.0416 = 0.1584 from the axis, and its reach of 0.03
    // gives about 0.188 instead of 0.2.
    out.push_back({"cut cone with rounded rims", s, {float(rim), 0.15f, float(rim)}, 0});
    s = Shape(ModelShapeKind::Torus);
    s.radius = 0.2f;
    s.thickness = 0.06f;
    // The thickness is the tube's full width, so its radius is 0.03 and the outer reach 0.2 +
    // 0.03.
    out.push_back({"torus", s, {0.23f, 0.03f, 0.23f}, 2 * Pi * Pi * 0.2 * 0.03 * 0.03});
    s.sweep = 180;
    // Half a ring covers 0.23 along z instead of 0.46, which makes the half extent 0.115.
    out.push_back({"half torus", s, {0.23f, 0.03f, 0.23f / 2}, 0});
    s = Shape(ModelShapeKind::Lathe);
    s.points = {{0, -0.1f}, {0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0.1f}};
    out.push_back({"lathe with creases", s, {0.1f, 0.1f, 0.1f}, Pi * 0.01 * 0.2});
    // The same profile in reverse order must still face outward; turned inside out, its volume
    // would come out negative.
    s.points = {{0, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, -0.1f}, {0.1f, -0.1f}, {0, -0.1f}};
    out.push_back({"lathe drawn top down", s, {0.1f, 0.1f, 0.1f}, Pi * 0.01 * 0.2});
    s.points = {{0, -0.1f}, {0.08f, -0.05f}, {0.1f, 0.05f}, {0.02f, 0.1f}};
    out.push_back({"smooth open lathe", s, {0.1f, 0.1f, 0.1f}, 0});
    s = Shape(ModelShapeKind::Extrusion);
    s.points = {{0, 0}, {0.3f, 0}, {0, 0.2f}};
    s.depth = 0.1f;
    // The outline runs from 0 to 0.3 and 0 to 0.2, and its area is 0.3 * 0.2 / 2 = 0.03.
    out.push_back({"extruded triangle", s, {0.15f, 0.1f, 0.05f}, 0.03 * 0.1});
    s.points = {{0, 0}, {0, 0.2f}, {0.3f, 0}}; // clockwise
    out.push_back({"extruded clockwise triangle", s, {0.15f, 0.1f, 0.05f}, 0.03 * 0.1});
    s.points = {{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {0, 0.02f}, {-0.1f, 0.1f}}; // a notch: one reflex corner
    s.bevel = 0.02f;
    out.push_back({"bevelled notched outline", s, {0.1f, 0.1f, 0.05f}, 0});
    return out;
}

Vector3 P(const MeshData& m, std::uint32_t i) { return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; }

TEST(RenderModelShape, EachKindHasItsSizeUnitNormalsAndEnclosesItsVolume) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const MeshData data = engine::ModelBuilder::ShapeMesh(c.shape);
        ASSERT_FALSE(data.indices.empty());
        for (const auto& v : data.vertices) {
            ASSERT_TRUE(std::isfinite(v.px) && std::isfinite(v.py) && std::isfinite(v.pz));
            ASSERT_NEAR(Vector3(v.nx, v.ny, v.nz).magnitude(), 1.0f, 1e-4f);
        }
        const engine::Mesh mesh("shape", data);
        EXPECT_NEAR(mesh.boundsExtents().x, c.extents.x, 2e-3f);
        EXPECT_NEAR(mesh.boundsExtents().y, c.extents.y, 2e-3f);
        EXPECT_NEAR(mesh.boundsExtents().z, c.extents.z, 2e-3f);
        // Each triangle faces the way its vertices' normals do: smooth shading and winding agree.
        int against = 0;
        double volume = 0;
        for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
            const auto a = data.indices[t], b = data.indices[t + 1], cc = data.indices[t + 2];
            // Comes before the positions are looked up, so a bad index ends the test instead of
            // reading past the vertices.
            ASSERT_LT(std::max({a, b, cc}), data.vertices.size());
            const Vector3 face = Vector3::Cross(P(data, b) - P(data, a), P(data, cc) - P(data, a));
            const auto& va = data.vertices[a];
            if (Vector3::Dot(face, {va.nx, va.ny, va.nz}) < 0.0f) ++against;
            // Signed volume of the tetrahedron from the origin to this triangle. Over a closed
            // surface the parts outside cancel and the sum is the volume enclosed, positive when
            // the winding faces outward. An open mesh gives no meaningful sum, hence the cases
            // with 0.
            volume += Vector3::Dot(P(data, a), Vector3::Cross(P(data, b), P(data, cc))) / 6.0;
        }
        EXPECT_EQ(against, 0);
        if (c.volume > 0) {
            // Flat facets cut inside a true curve, so a round shape holds slightly less than its
            // formula; 3 percent allows for that.
            EXPECT_NEAR(volume, c.volume, 0.03 * c.volume);
        }
    }
}

TEST(RenderModelShape, APointGivenTwiceInALatheProfileIsACrease) {
    ModelShape s = Shape(ModelShapeKind::Lathe);
    s.points = {{0, -0.1f}, {0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0.1f}};
    // On the rims every normal is the cap's or the side's, none between.
    int rim = 0;
    for (const auto& v : engine::ModelBuilder::ShapeMesh(s).vertices)
        if (std::hypot(v.px, v.pz) > 0.099f && std::fabs(v.py) > 0.099f) {
            ++rim;
            // A side normal has y = 0 and a cap normal 1 or -1. Had the two been averaged across
            // the rim, y would be near 0.7.
            EXPECT_TRUE(std::fabs(v.ny) < 1e-4f || std::fabs(v.ny) > 0.9999f) << v.ny;
        }
    // Guards the loop above, which would pass without checking anything if no vertex met the rim
    // condition.
    EXPECT_GT(rim, 0);
}

} // namespace
