#pragma once
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// Soft shadows for one camera's draw list, drawn into depth maps before
/// the camera's own pass. The room's sun casts what stands in the room
/// (everything opaque and lit but layer 31) along its direction; what is
/// held on layer 31 casts straight down instead, so the child sees where
/// it will land. The maps cover what the camera sees; their size comes
/// from QualitySettings (0: no shadows, and nothing is drawn for them).
class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    /// Draws the maps for `list` and tells the device how to sample them
    /// (or that there are none). Returns the casters drawn. `limit` caps
    /// the maps' size (texels a side; 0: no shadows, -1: no cap).
    int Render(const std::shared_ptr<RenderDevice>& device, const DrawList& list, int limit = -1);
    /// Whether the last Render left a map for the pass to sample.
    bool hasMaps() const { return mapsSet; }

private:
    bool EnsureMaps(const std::shared_ptr<RenderDevice>& device, int size);
    void Release();
    int DrawCasters(RenderDevice& device, RenderTargetHandle map, const Matrix4x4& viewProjection,
                    const DrawList& list, bool held) const;

    std::weak_ptr<RenderDevice> owner;
    RenderTargetHandle sunMap, heldMap;
    int mapSize = 0;
    bool failed = false; ///< the device has no depth maps: warned once, shadows stay off
    bool mapsSet = false;
};

} // namespace engine
