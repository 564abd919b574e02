#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979f;

struct ProfilePoint {
    float r, y;   // distance from the y axis, height
    float nr, ny; // normal in the same plane
};

class Builder {
public:
    MeshData data;

    std::uint32_t Add(Vector3 p, Vector3 n, float u, float v) {
        n = n.normalized();
        data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
        return static_cast<std::uint32_t>(data.vertices.size() - 1);
    }

    /// Skips slivers (poles, cone tips) and turns the triangle to face
    /// along its vertex normals, so every generator can ignore winding.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 pa = P(a), pb = P(b), pc = P(c);
        const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        if (face.sqrMagnitude() < 1e-14f) return;
        const Vector3 normals = N(a) + N(b) + N(c);
        if (Vector3::Dot(face, normals) < 0.0f) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// Turns a profile strip around the y axis.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        const auto first = static_cast<std::uint32_t>(data.vertices.size());
        const int rows = static_cast<int>(profile.size());
        for (int i = 0; i < rows; ++i) {
            const ProfilePoint& p = profile[i];
            for (int j = 0; j <= segments; ++j) {
                const float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
                const float c = std::cos(phi), s = std::sin(phi);
                Add({p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s}, static_cast<float>(j) / segments,
                    static_cast<float>(i) / static_cast<float>(rows - 1));
            }
        }
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (int i = 0; i + 1 < rows; ++i)
            for (int j = 0; j < segments; ++j) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
                QuadFace(a, a + 1, a + 1 + stride, a + stride);
            }
    }

private:
    Vector3 P(std::uint32_t i) const {
        const Vertex& v = data.vertices[i];
        return {v.px, v.py, v.pz};
    }
    Vector3 N(std::uint32_t i) const {
        const Vertex& v = data.vertices[i];
        return {v.nx, v.ny, v.nz};
    }
};

/// Points on a circle arc in the profile plane, from angle a0 to a1.
void Arc(std::vector<ProfilePoint>& out, float cr, float cy, float radius, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
}

MeshData Box() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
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
    Builder b;
    const Vector3 n = Vector3::back();
    const auto a = b.Add({-0.5f, -0.5f, 0}, n, 0, 0);
    const auto bb = b.Add({0.5f, -0.5f, 0}, n, 1, 0);
    const auto c = b.Add({0.5f, 0.5f, 0}, n, 1, 1);
    const auto d = b.Add({-0.5f, 0.5f, 0}, n, 0, 1);
    b.QuadFace(a, bb, c, d);
    return b.data;
}

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    Arc(profile, 0, 0, 0.5f, -Pi / 2, Pi / 2, 16);
    Builder b;
    b.Revolve(profile, 32);
    return b.data;
}

MeshData Capsule() {
    std::vector<ProfilePoint> profile;
    Arc(profile, 0, -0.5f, 0.5f, -Pi / 2, 0, 8);
    Arc(profile, 0, 0.5f, 0.5f, 0, Pi / 2, 8);
    Builder b;
    b.Revolve(profile, 32);
    return b.data;
}

MeshData Cylinder() {
    Builder b;
    b.Revolve({{0, -1, 0, -1}, {0.5f, -1, 0, -1}}, 32);
    b.Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 32);
    b.Revolve({{0.5f, 1, 0, 1}, {0, 1, 0, 1}}, 32);
    return b.data;
}

MeshData Cone() {
    // The side leans back by atan(0.5 / 1); its normal leans up by as much.
    const Vector3 n = Vector3(1.0f, 0.5f, 0.0f).normalized();
    Builder b;
    b.Revolve({{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, 32);
    b.Revolve({{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, 32);
    return b.data;
}

MeshData Torus() {
    std::vector<ProfilePoint> profile;
    Arc(profile, 0.35f, 0, 0.15f, -Pi, Pi, 20);
    Builder b;
    b.Revolve(profile, 40);
    return b.data;
}

MeshData RoundedBox() {
    constexpr float r = 0.15f, inner = 0.5f - r;
    constexpr int edgeSteps = 4;
    // Face coordinates: fine steps across the rounded edge, one cell across the flat middle.
    std::vector<float> coords;
    for (int i = 0; i <= edgeSteps; ++i) coords.push_back(-0.5f + r * static_cast<float>(i) / edgeSteps);
    for (int i = edgeSteps; i >= 0; --i) coords.push_back(0.5f - r * static_cast<float>(i) / edgeSteps);
    const int n = static_cast<int>(coords.size());
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 face = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const auto first = static_cast<std::uint32_t>(b.data.vertices.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const Vector3 p = face * 0.5f + u * coords[i] + v * coords[j];
                    const Vector3 core = Vector3::Min(Vector3::Max(p, Vector3::one() * -inner), Vector3::one() * inner);
                    const Vector3 out = (p - core).normalized();
                    b.Add(core + out * r, out, coords[i] + 0.5f, coords[j] + 0.5f);
                }
            for (int i = 0; i + 1 < n; ++i)
                for (int j = 0; j + 1 < n; ++j) {
                    const std::uint32_t a = first + static_cast<std::uint32_t>(i * n + j);
                    b.QuadFace(a, a + static_cast<std::uint32_t>(n), a + static_cast<std::uint32_t>(n) + 1, a + 1);
                }
        }
    return b.data;
}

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
        std::array<std::unique_ptr<Mesh>, 9> meshes;
        for (const auto& [member, name] : EnumTable(PrimitiveMesh{}))
            if (member != PrimitiveMesh::None)
                meshes[static_cast<std::size_t>(member)] = std::make_unique<Mesh>(name, Make(member));
        return meshes;
    }();
    const auto index = static_cast<std::size_t>(kind);
    return index < all.size() ? all[index].get() : nullptr;
}

} // namespace engine
