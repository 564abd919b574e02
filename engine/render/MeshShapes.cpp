/*
 * Generates parametric shapes as plain MeshData. Round shapes build an (r, y) profile for
 * MeshBuilder::Revolve; RoundedBox, Superellipsoid and the wall of Extrusion compute a vertex grid
 * and join it with Grid. Vertex normals matter beyond lighting, because the builder winds
 * triangles by them. Some positions are repeated on purpose to carry two normals, and Triangle
 * drops the zero-width strips between them.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

constexpr float Pi = MeshBuilder::Pi;

/// Stretches a unit shape: positions by `size`, normals by its inverse.
MeshData Stretched(MeshData data, const Vector3& size) {
    // Dividing keeps normals perpendicular to the stretched surface: with size (2, 1, 1) the
    // normal (0.71, 0.71, 0) becomes (0.45, 0.89, 0). No component of size may be zero.
    for (Vertex& v : data.vertices) {
        v.px *= size.x;
        v.py *= size.y;
        v.pz *= size.z;
        const Vector3 n = Vector3(v.nx / size.x, v.ny / size.y, v.nz / size.z).normalized();
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
    }
    return data;
}

/// cos or sin raised to a power, keeping its sign.
float SignedPow(float base, float exponent) {
    // pow of a negative base with a fractional exponent is NaN, so the power is taken of the
    // magnitude.
    const float m = std::pow(std::fabs(base), exponent);
    return base < 0.0f ? -m : m;
}

float Cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

/// The outward normal of a direction along a counter-clockwise outline.
Vector2 RightOf(const Vector2& d) { return Vector2(d.y, -d.x).normalized(); }

/// A polyline profile whose inner corners are rounded by `radius`; the two
/// ends stay where they are. Counter-clockwise in the (r, y) plane.
std::vector<ProfilePoint> Filleted(const std::vector<Vector2>& corners, float radius, int arcSteps) {
    // Needs at least two corners, with no two neighbours equal, since each segment must have a
    // direction.
    const std::size_t n = corners.size();
    std::vector<Vector2> dirs;
    std::vector<float> lengths;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector2 d = corners[i + 1] - corners[i];
        lengths.push_back(d.magnitude());
        dirs.push_back(d.normalized());
    }
    // The length a corner's arc may take from each side: all of an end
    // segment, half of a segment between two rounded corners.
    auto room = [&](std::size_t segment) {
        return segment == 0 || segment + 1 == lengths.size() ? lengths[segment] : lengths[segment] * 0.5f;
    };
    std::vector<ProfilePoint> out;
    auto push = [&](const Vector2& p, const Vector2& normal) { out.push_back({p.x, p.y, normal.x, normal.y}); };
    push(corners[0], RightOf(dirs[0]));
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vector2 a = dirs[i - 1], c = dirs[i];
        const Vector2 na = RightOf(a), nc = RightOf(c);
        // Signed angle between the two normals. At a cylinder's bottom rim they go from (0, -1) to
        // (1, 0), so turn is +90° and tanHalf is 1.
        const float turn = std::atan2(Cross2(na, nc), Vector2::Dot(na, nc));
        const float tanHalf = std::tan(std::fabs(turn) * 0.5f);
        float r = radius;
        // The arc takes r * tanHalf from each segment, so r shrinks until that fits the room on
        // both sides. A nearly straight corner skips this, as it would divide by almost zero.
        if (tanHalf > 1e-6f) r = std::min(r, std::min(room(i - 1), room(i)) / tanHalf);
        const Vector2 start = corners[i] - a * (r * tanHalf);
        push(start, na);
        const Vector2 centre = start - na * r;
        const float a0 = std::atan2(na.y, na.x);
        // The arc's two ends are pushed outside this loop with the exact segment normals. With
        // radius 0 and one step they coincide, which makes a hard edge.
        for (int s = 1; s < arcSteps; ++s) {
            const float phi = a0 + turn * static_cast<float>(s) / static_cast<float>(arcSteps);
            const Vector2 dir(std::cos(phi), std::sin(phi));
            push(centre + dir * r, dir);
        }
        push(corners[i] + c * (r * tanHalf), nc);
    }
    push(corners[n - 1], RightOf(dirs[n - 2]));
    return out;
}

/// Ear clipping of a simple counter-clockwise polygon; indices into it.
std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<std::uint32_t> left(poly.size()), out;
    for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    auto inside = [](const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
        return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
    };
    while (left.size() > 3) {
        const std::size_t m = left.size();
        std::size_t ear = m;
        for (std::size_t i = 0; i < m && ear == m; ++i) {
            const Vector2 &a = poly[left[(i + m - 1) % m]], &b = poly[left[i]], &c = poly[left[(i + 1) % m]];
            if (Cross2(b - a, c - b) <= 0.0f) continue; // reflex
            bool empty = true;
            for (std::size_t j = 0; j < m && empty; ++j) {
                if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
                const Vector2& p = poly[left[j]];
                // A point lying on a or c, as where an outline touches itself, would count as
                // inside and block a valid ear.
                if ((p - a).magnitude() < 1e-7f || (p - c).magnitude() < 1e-7f) continue;
                empty = !inside(p, a, b, c);
            }
            if (empty) ear = i;
        }
        if (ear == m) ear = 0; // not simple after all: clip anyway rather than loop
        out.insert(out.end(), {left[(ear + m - 1) % m], left[ear], left[(ear + 1) % m]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    out.insert(out.end(), left.begin(), left.end());
    return out;
}

} // namespace

MeshData MeshShapes::RoundedBox(const Vector3& size, float bevel) {
    const Vector3 half = size * 0.5f;
    // Limited to the smallest half size so that inner never turns negative; at the limit no flat
    // part is left along that axis.
    const float r = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3::one() * r;
    const int edgeSteps = r > 0.0f ? 4 : 1;
    // Face coordinates: fine steps across the rounded edge, one cell across the flat middle.
    auto coordsOf = [&](float h) {
        std::vector<float> c;
        // For h 0.5 and r 0.15 the list runs -0.5, -0.4625, -0.425, -0.3875, -0.35, then mirrored
        // from 0.35 up to 0.5.
        for (int i = 0; i <= edgeSteps; ++i) c.push_back(-h + r * static_cast<float>(i) / static_cast<float>(edgeSteps));
        for (int i = edgeSteps; i >= 0; --i) c.push_back(h - r * static_cast<float>(i) / static_cast<float>(edgeSteps));
        return c;
    };
    MeshBuilder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const Vector3 face = axes[axis] * sign, u = axes[ua], v = axes[va];
            const std::vector<float> cu = coordsOf(half[ua]), cv = coordsOf(half[va]);
            const auto first = static_cast<std::uint32_t>(b.data.vertices.size());
            for (float x : cu)
                for (float y : cv) {
                    const Vector3 p = face * half[axis] + u * x + v * y;
                    // The nearest point of the inner box; going r outwards from it rounds the
                    // edge. In a unit box with bevel 0.15, p = (0.5, 0.5, 0.35) has core (0.35,
                    // 0.35, 0.35) and its vertex lands near (0.456, 0.456, 0.35). Without a bevel
                    // the two coincide, and the face normal is used.
                    const Vector3 core = Vector3::Min(Vector3::Max(p, inner * -1.0f), inner);
                    const Vector3 off = p - core;
                    const Vector3 out = off.sqrMagnitude() > 1e-12f ? off.normalized() : face;
                    b.Add(core + out * r, out, x / size[ua] + 0.5f, y / size[va] + 0.5f);
                }
            b.Grid(first, static_cast<int>(cu.size()), static_cast<int>(cv.size()));
        }
    return b.data;
}

MeshData MeshShapes::Ellipsoid(const Vector3& size) {
    std::vector<ProfilePoint> profile;
    MeshBuilder::Arc(profile, 0, 0, 0.5f, -Pi / 2, Pi / 2, 16);
    MeshBuilder b;
    b.Revolve(profile, 32);
    return Stretched(std::move(b.data), size);
}

// Exponents of 1 give an ellipsoid, and smaller ones flatten the sides towards a box. Normals use
// 2 minus the exponent, so neither should exceed 2: a negative power blows up where cos or sin
// nears zero.
MeshData MeshShapes::Superellipsoid(const Vector3& size, float vertical, float horizontal) {
    constexpr int Rows = 25, Columns = 49;
    MeshBuilder b;
    for (int i = 0; i < Rows; ++i) {
        const float eta = -Pi / 2 + Pi * static_cast<float>(i) / (Rows - 1);
        const float ce = std::cos(eta), se = std::sin(eta);
        for (int j = 0; j < Columns; ++j) {
            const float omega = 2 * Pi * static_cast<float>(j) / (Columns - 1);
            const float cw = std::cos(omega), sw = std::sin(omega);
            const Vector3 p(SignedPow(ce, vertical) * SignedPow(cw, horizontal), SignedPow(se, vertical),
                            SignedPow(ce, vertical) * SignedPow(sw, horizontal));
            Vector3 n(SignedPow(ce, 2 - vertical) * SignedPow(cw, 2 - horizontal), SignedPow(se, 2 - vertical),
                      SignedPow(ce, 2 - vertical) * SignedPow(sw, 2 - horizontal));
            if (n.sqrMagnitude() < 1e-12f) n = p;
            b.Add(p * 0.5f, n, static_cast<float>(j) / (Columns - 1), static_cast<float>(i) / (Rows - 1));
        }
    }
    b.Grid(0, Rows, Columns);
    return Stretched(std::move(b.data), size);
}

MeshData MeshShapes::Capsule(float radius, float height) {
    // Half the straight wall: radius 0.5 and height 2 give 0.5. A height under twice the radius
    // gives 0, and so a ball of that radius.
    const float core = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    MeshBuilder::Arc(profile, 0, -core, radius, -Pi / 2, 0, 8);
    MeshBuilder::Arc(profile, 0, core, radius, 0, Pi / 2, 8);
    MeshBuilder b;
    b.Revolve(profile, 32);
    return b.data;
}

MeshData MeshShapes::Frustum(float radius, float radiusTop, float height, float bevel, int segments) {
    const float h = height * 0.5f;
    std::vector<Vector2> corners{{0, -h}, {radius, -h}, {radiusTop, h}};
    // With a top radius of 0 the third corner already sits on the axis; this one would repeat it
    // and leave a segment without direction.
    if (radiusTop > 0.0f) corners.push_back({0, h});
    MeshBuilder b;
    b.Revolve(Filleted(corners, std::max(bevel, 0.0f), bevel > 0.0f ? 6 : 1), segments);
    return b.data;
}

MeshData MeshShapes::Torus(float radius, float thickness, float sweep) {
    std::vector<ProfilePoint> profile;
    MeshBuilder::Arc(profile, radius, 0, thickness, -Pi, Pi, 20);
    MeshBuilder b;
    // Segments scale with the sweep, about 40 for a full turn and never under 6. A partial sweep
    // gets no end caps.
    b.Revolve(profile, std::max(6, static_cast<int>(std::ceil(40.0f * sweep / (2 * Pi)))), sweep);
    return b.data;
}

MeshData MeshShapes::Lathe(const std::vector<Vector2>& profile, int segments) {
    // Closed along the axis, a counter-clockwise profile has its outside on the right.
    std::vector<Vector2> loop = profile;
    // Joins the profile's ends through the axis, so that it encloses an area whose sign tells its
    // direction. The profile must not be empty.
    loop.push_back({0, profile.back().y});
    loop.push_back({0, profile.front().y});
    const float side = TwiceArea(loop) < 0.0f ? -1.0f : 1.0f;
    std::vector<ProfilePoint> points;
    std::size_t start = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // A repeated point marks a crease: A, B, B, C gives the runs A to B and B to C, and B gets
        // one normal from each.
        const bool runEnds = i + 1 == profile.size() || (profile[i + 1] - profile[i]).magnitude() < 1e-6f;
        if (!runEnds) continue;
        // One smooth run from start to i: tangents from the neighbours within it.
        for (std::size_t k = start; k <= i; ++k) {
            const Vector2 prev = profile[k > start ? k - 1 : k], next = profile[k < i ? k + 1 : k];
            Vector2 n = RightOf(next - prev) * side;
            if (start == i) n = Vector2(0, 1); // a lone point between two creases
            points.push_back({profile[k].x, profile[k].y, n.x, n.y});
        }
        start = i + 1;
    }
    MeshBuilder b;
    b.Revolve(points, segments);
    return b.data;
}

MeshData MeshShapes::Extrusion(const std::vector<Vector2>& outline, float depth, float bevel) {
    std::vector<Vector2> pts;
    // Repeated points would give edges without a direction, so they are dropped, including a last
    // one that closes the outline.
    for (const Vector2& p : outline)
        if (pts.empty() || (p - pts.back()).magnitude() > 1e-6f) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).magnitude() <= 1e-6f) pts.pop_back();
    // RightOf points outwards only for counter-clockwise order.
    if (TwiceArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
    const std::size_t n = pts.size();
    const float b = std::clamp(bevel, 0.0f, depth * 0.5f), halfWall = depth * 0.5f - b;

    struct Side {
        std::size_t point;
        Vector2 normal;
    };
    std::vector<Vector2> edgeNormal(n), miter(n);
    for (std::size_t i = 0; i < n; ++i) edgeNormal[i] = RightOf(pts[(i + 1) % n] - pts[i]);
    std::vector<Side> sides;
    // Edges that turn by more than 50° get a hard edge of two columns: a square's 90° does, while
    // an octagon's 45° stays one smooth column.
    const float crease = std::cos(50.0f * Pi / 180.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 before = edgeNormal[(i + n - 1) % n], after = edgeNormal[i];
        Vector2 m = (before + after).normalized();
        if (m.magnitude() < 0.5f) m = after;
        // Lengthened so that an inset moves both edges by the same distance: at a square corner
        // the dot product is 0.71 and the miter 1.41 long. The floor of 0.25 limits the length to
        // 4.
        miter[i] = m / std::max(Vector2::Dot(m, after), 0.25f);
        if (Vector2::Dot(before, after) < crease) {
            sides.push_back({i, before});
            sides.push_back({i, after});
        } else {
            sides.push_back({i, m});
        }
    }
    const int steps = b > 0.0f ? 4 : 0;
    struct Row {
        float z, inset, sideWeight, zNormal;
    };
    std::vector<Row> rows;
    // Walks a quarter circle: k = 0 is the edge of the straight wall, with no inset and a sideways
    // normal; k = steps is the cap's rim, inset by b with its normal along z. Without a bevel only
    // the wall row is made.
    auto bevelRow = [&](int k, float zSign) {
        const float theta = steps > 0 ? 0.5f * Pi * static_cast<float>(k) / static_cast<float>(steps) : 0.0f;
        rows.push_back({zSign * (halfWall + b * std::sin(theta)), b * (1 - std::cos(theta)), std::cos(theta),
                        zSign * std::sin(theta)});
    };
    // Counting down first and then up keeps the rows in order of rising z, because Grid joins only
    // neighbouring rows.
    for (int k = steps; k >= 0; --k) bevelRow(k, -1.0f);
    for (int k = 0; k <= steps; ++k) bevelRow(k, 1.0f);

    MeshBuilder mb;
    const auto columns = static_cast<int>(sides.size()) + 1; // the first again, to close the band
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            const Side& s = sides[static_cast<std::size_t>(c) % sides.size()];
            const Vector2 p = pts[s.point] - miter[s.point] * rows[r].inset;
            const Vector3 normal(s.normal.x * rows[r].sideWeight, s.normal.y * rows[r].sideWeight, rows[r].zNormal);
            mb.Add({p.x, p.y, rows[r].z}, normal, static_cast<float>(c) / static_cast<float>(columns - 1),
                   static_cast<float>(r) / static_cast<float>(rows.size() - 1));
        }
    mb.Grid(0, static_cast<int>(rows.size()), columns);

    std::vector<Vector2> cap(n);
    // Inset by the full bevel, to meet the outermost rows of the wall.
    for (std::size_t i = 0; i < n; ++i) cap[i] = pts[i] - miter[i] * b;
    const std::vector<std::uint32_t> tris = Triangulate(cap);
    // Both caps share one triangulation, and Triangle turns the back one to face -z. They add
    // vertices of their own so that their normals stay flat; their texture coordinates are the
    // plain x and y, not scaled to 0 to 1.
    for (float zSign : {-1.0f, 1.0f}) {
        const auto first = static_cast<std::uint32_t>(mb.data.vertices.size());
        for (const Vector2& p : cap) mb.Add({p.x, p.y, zSign * depth * 0.5f}, {0, 0, zSign}, p.x, p.y);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) mb.Triangle(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
    }
    return mb.data;
}

// Shoelace sum: positive for counter-clockwise order, negative for clockwise, and 2 for a
// counter-clockwise unit square.
float MeshShapes::TwiceArea(const std::vector<Vector2>& outline) {
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) area += Cross2(outline[i], outline[(i + 1) % outline.size()]);
    return area;
}

} // namespace engine
