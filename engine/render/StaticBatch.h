#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;
class RenderDevice;

/// Merges the draws that stand still. A renderer whose draw (mesh, place,
/// colour, layer) has not changed for SettleFrames frames is baked, in world
/// space and with its colour, into one mesh shared with its neighbours (a
/// column of CellSize × CellSize metres, per layer and cull mode), and is drawn as part of
/// a range of that mesh. The moment its draw changes it leaves the range and
/// is drawn on its own again; once settled anew, the cell is baked again. A
/// software rasteriser pays for every draw, so a still room costs a handful.
class StaticBatch {
public:
    static constexpr int SettleFrames = 30;
    static constexpr float CellSize = 10.0f;

    StaticBatch() = default;
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;
    ~StaticBatch();

    /// `item` is what `renderer` draws this frame (`frame`: the frame count);
    /// the first call of a frame counts, later ones (other cameras) get the
    /// same answer. True: the draw is in a merged range, leave it out.
    bool Track(const Renderer* renderer, const DrawItem& item, int layer, int frame);
    /// The renderer is gone or draws nothing: it leaves its range.
    void Forget(const Renderer* renderer);
    /// Bakes at most one cell that has newly settled draws, for `device`
    /// (whose copies of the meshes it replaces are let go).
    void Rebake(const std::shared_ptr<RenderDevice>& device);
    /// The merged ranges of the cells on layers the camera sees and inside
    /// `outside`'s complement, appended to `out` (their visible parts'
    /// bounds to out.mergedBounds, for the shadow fit).
    void Append(const std::function<bool(int layer)>& sees, const std::function<bool(const Vector3&, float)>& outside,
                DrawList& out) const;
    /// Drops every merged range (all draws are single again).
    void Clear();

    int mergedCount() const;

private:
    using Key = std::tuple<int, int, int, int>; // cell x, z (rooms are flat), layer, cull
    struct Slot {
        const Renderer* renderer = nullptr;
        std::uint32_t firstIndex = 0, indexCount = 0;
        Vector3 center;
        float radius = 0;
        bool alive = true;
    };
    struct Cell {
        int layer = 0;
        CullMode cull = CullMode::Back;
        std::unique_ptr<Mesh> mesh;
        std::vector<Slot> slots; ///< in index order
        std::vector<const Renderer*> settled; ///< waiting for the next bake
        Vector3 center;
        float radius = 0;
        int dead = 0;
    };
    struct Track_ {
        DrawItem item;
        int layer = 0;
        int still = 0;
        int frame = -1;
        Cell* cell = nullptr; ///< merged into, or waiting in
        int slot = -1;        ///< its slot once merged
    };

    void Leave(const Renderer* renderer, Track_& track);
    void Bake(Cell& cell, const std::shared_ptr<RenderDevice>& device);

    std::unordered_map<const Renderer*, Track_> tracks;
    std::map<Key, Cell> cells;
    std::vector<std::uint64_t> retired; ///< baked meshes replaced, still on the device
};

} // namespace engine
