/*
 * Finds renderers whose draws stand still and merges their geometry into shared world-space
 * meshes. Track compares a draw with the one remembered for its renderer and, once settled, queues
 * it in a grid cell; Rebake lets Bake turn one due cell into a mesh; Append emits the live ranges
 * as draw items. A change, or Forget, goes through Leave, which marks a slot dead rather than
 * rebuilding at once. Tracks and cells refer to each other, so both sides must be updated
 * together.
 */
#include "engine/render/StaticBatch.h"

#include <cmath>
#include <cstring>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

constexpr int OnTopLayer = 31;

// The matrix is compared byte by byte, so the smallest drift counts as movement and starts the
// settling over.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && std::memcmp(a.model.m, b.model.m, sizeof a.model.m) == 0 && a.color == b.color &&
           a.params.x == b.params.x && a.params.y == b.params.y && a.params.z == b.params.z && a.params.w == b.params.w &&
           a.lit == b.lit && a.transparent == b.transparent && a.cull == b.cull;
}

/// Only plain opaque lit surfaces: what is see-through sorts by depth, a
/// scrolling one moves its ripples, layer 31 is drawn over everything.
bool Mergeable(const DrawItem& item, int layer) {
    return item.mesh && item.lit && !item.transparent && item.color.a >= 1.0f && item.params.z <= 0.5f &&
           layer != OnTopLayer && !item.mesh->data().vertices.empty() && item.mesh->data().colors.empty();
}

// Floors instead of truncating, so the cells next to zero stay apart: -0.5 lands in cell -1 and
// 0.5 in cell 0, where a plain cast would put both in 0.
int CellOf(float v) { return static_cast<int>(std::floor(v / StaticBatch::CellSize)); }

float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

StaticBatch::~StaticBatch() = default;

bool StaticBatch::Track(const Renderer* renderer, const DrawItem& item, int layer, int frame) {
    Track_& t = tracks[renderer];
    // A second camera's call must not count as another still frame.
    if (t.frame == frame) return t.slot >= 0;
    t.frame = frame;
    if (t.item.mesh && SameDraw(t.item, item) && t.layer == layer) {
        ++t.still;
        if (t.slot >= 0) return true;
        // A set t.cell means the renderer is already queued, so it enters settled just once. The
        // count restarts at 0 with every change.
        if (!t.cell && t.still >= SettleFrames && Mergeable(item, layer)) {
            const Key key{CellOf(item.worldCenter.x), CellOf(item.worldCenter.z), layer, static_cast<int>(item.cull)};
            // std::map never moves its elements, so the address kept in t.cell stays good while
            // other cells are added.
            Cell& cell = cells[key];
            cell.layer = layer;
            cell.cull = item.cull;
            cell.settled.push_back(renderer);
            t.cell = &cell;
        }
        return false;
    }
    Leave(renderer, t);
    t.item = item;
    t.layer = layer;
    t.still = 0;
    return false;
}

// Works in both states of a track. A merged draw's triangles stay in the mesh until the next bake,
// so its slot is only marked for Append to skip; a waiting draw is simply taken off the queue.
void StaticBatch::Leave(const Renderer* renderer, Track_& t) {
    if (!t.cell) return;
    if (t.slot >= 0) {
        Slot& slot = t.cell->slots[static_cast<std::size_t>(t.slot)];
        slot.alive = false;
        slot.renderer = nullptr;
        ++t.cell->dead;
    } else {
        std::erase(t.cell->settled, renderer);
    }
    t.cell = nullptr;
    t.slot = -1;
}

void StaticBatch::Forget(const Renderer* renderer) {
    auto it = tracks.find(renderer);
    if (it == tracks.end()) return;
    Leave(renderer, it->second);
    tracks.erase(it);
}

void StaticBatch::Rebake(const std::shared_ptr<RenderDevice>& device) {
    if (device)
        for (std::uint64_t id : retired) device->ReleaseMesh(id);
    retired.clear();
    for (auto& [key, cell] : cells) {
        // Newly settled draws, or a range more than half gone.
        const bool due = !cell.settled.empty() || (cell.dead > 0 && 2 * cell.dead >= static_cast<int>(cell.slots.size()));
        if (!due) continue;
        Bake(cell, device);
        return; // one a frame: the cost of a bake is spread out
    }
}

// Rebuilds the cell from its surviving slots plus the waiting draws. The geometry comes from the
// draw remembered in each track, so every member must still have its track here.
void StaticBatch::Bake(Cell& cell, const std::shared_ptr<RenderDevice>& device) {
    std::vector<const Renderer*> members;
    for (const Slot& s : cell.slots)
        if (s.alive && s.renderer) members.push_back(s.renderer);
    for (const Renderer* r : cell.settled) members.push_back(r);
    cell.settled.clear();
    if (cell.mesh) {
        if (device) device->ReleaseMesh(cell.mesh->id());
        else retired.push_back(cell.mesh->id());
    }
    cell.mesh.reset();
    cell.slots.clear();
    cell.dead = 0;
    MeshData data;
    for (const Renderer* r : members) {
        Track_& t = tracks[r];
        const DrawItem& item = t.item;
        const MeshData& source = item.mesh->data();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const Matrix4x4 normal = item.model.inverse().transpose();
        const auto base = static_cast<std::uint32_t>(data.vertices.size());
        for (const Vertex& v : source.vertices) {
            const Vector3 p = item.model.MultiplyPoint3x4({v.px, v.py, v.pz});
            const Vector3 n = normal.MultiplyVector({v.nx, v.ny, v.nz});
            data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v});
            data.colors.push_back(item.color);
        }
        Slot slot;
        slot.renderer = r;
        slot.firstIndex = static_cast<std::uint32_t>(data.indices.size());
        // A mirrored draw turns its winding around; baked, it is turned back.
        const bool mirrored = Determinant3(item.model) < 0.0f;
        // Indices are shifted by the vertices already baked; in a mirrored draw the triangle 0, 1,
        // 2 goes in as 0, 2, 1.
        for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
            data.indices.push_back(base + source.indices[i]);
            data.indices.push_back(base + source.indices[mirrored ? i + 2 : i + 1]);
            data.indices.push_back(base + source.indices[mirrored ? i + 1 : i + 2]);
        }
        slot.indexCount = static_cast<std::uint32_t>(data.indices.size()) - slot.firstIndex;
        slot.center = item.worldCenter;
        slot.radius = item.worldRadius;
        t.cell = &cell;
        t.slot = static_cast<int>(cell.slots.size());
        cell.slots.push_back(slot);
    }
    if (cell.slots.empty()) return;
    cell.mesh = std::make_unique<Mesh>("StaticBatch", std::move(data));
    cell.center = cell.mesh->boundsCenter();
    cell.radius = cell.mesh->boundsRadius();
}

// Joins neighbouring live slots into one item, since their index ranges touch: with slot 2 of 0 to
// 3 dead, two items come out, one for 0 and 1 and one for 3. A slot outside the view stays in its
// run; only its bounds are left out.
void StaticBatch::Append(const std::function<bool(int layer)>& sees,
                         const std::function<bool(const Vector3&, float)>& outside, DrawList& out) const {
    for (const auto& [key, cell] : cells) {
        if (!cell.mesh || !sees(cell.layer) || outside(cell.center, cell.radius)) continue;
        DrawItem run;
        run.mesh = cell.mesh.get();
        run.cull = cell.cull;
        run.merged = true;
        run.worldCenter = cell.center;
        run.worldRadius = cell.radius;
        bool open = false;
        for (const Slot& s : cell.slots) {
            if (!s.alive || !s.renderer) {
                if (open) out.items.push_back(run);
                open = false;
                continue;
            }
            if (!outside(s.center, s.radius)) out.mergedBounds.emplace_back(s.center, s.radius);
            if (!open) {
                run.firstIndex = s.firstIndex;
                run.indexCount = 0;
                open = true;
            }
            run.indexCount += s.indexCount;
        }
        if (open) out.items.push_back(run);
    }
}

// There is no device at hand here, so the mesh ids wait in retired for the next Rebake.
void StaticBatch::Clear() {
    for (auto& [key, cell] : cells)
        if (cell.mesh) retired.push_back(cell.mesh->id());
    cells.clear();
    tracks.clear();
}

int StaticBatch::mergedCount() const {
    int n = 0;
    for (const auto& [key, cell] : cells)
        for (const Slot& s : cell.slots) n += s.alive && s.renderer;
    return n;
}

} // namespace engine
