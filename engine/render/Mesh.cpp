/*
 * Gives each mesh its own id and measures its bounds once, on construction, in two passes over the
 * vertices.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextMeshId{0};
} // namespace

Mesh::Mesh(std::string name, MeshData data) : meshId(++nextMeshId), meshName(std::move(name)), meshData(std::move(data)) {
    if (meshData.vertices.empty()) return;
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (const Vertex& v : meshData.vertices) {
        lo = Vector3::Min(lo, {v.px, v.py, v.pz});
        hi = Vector3::Max(hi, {v.px, v.py, v.pz});
    }
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
    // Measured from the finished box centre, hence a second pass. It can be shorter than the
    // extents' length, since a box corner need not hold a vertex.
    for (const Vertex& v : meshData.vertices)
        radius = std::fmax(radius, Vector3::Distance(center, {v.px, v.py, v.pz}));
}

} // namespace engine
