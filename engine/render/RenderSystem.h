#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/QualitySettings.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/StaticBatch.h"

namespace engine {

class Camera;
class Light;
class Renderer;

/// The render state of one world: its enabled cameras, renderers and lights.
/// Made on first use (a camera, renderer or light waking up); it then hooks
/// the frame's render phase and answers the dump's screen points.
///
/// A frame draws, with the frame device (nothing at all on the null device):
/// the cameras with target textures, then the screen cameras, each in depth
/// order; then the overlays (the UI) over the whole screen.
class RenderSystem {
public:
    RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(Light* light);
    void Remove(Light* light);
    /// Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameraList; }

    /// Drawn after the screen cameras over the whole screen: `screen` in
    /// screen units, `pixels` the pass's viewport (smaller when the frame is
    /// drawn at a lower resolution). The device comes shared so an overlay
    /// can keep device objects per device.
    using Overlay = std::function<void(const std::shared_ptr<RenderDevice>& device, const Viewport& screen,
                                       const Viewport& pixels)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    /// The frame's render phase.
    void RenderFrame();
    /// Every camera aimed at the screen, by depth, then the overlays, into
    /// `target` (0: the default framebuffer) of `width` × `height`.
    void RenderScreen(const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target, int width, int height);
    /// The same screen of `width` × `height` drawn into `target` of
    /// `pixelWidth` × `pixelHeight`: every camera and the UI keep their
    /// place, only finer or coarser.
    void RenderScreen(const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target, int width, int height,
                      int pixelWidth, int pixelHeight);

    /// What the window's picture gives up on a slow machine (a
    /// QualitySettings::FrameStep): the frame's own render draws the screen
    /// at `renderScale` of its size (the window scales it up), and the
    /// shadow maps are at most `shadowLimit` texels a side (-1: no cap).
    void ApplyStep(const QualitySettings::FrameStep& step) {
        renderScale = step.scale;
        shadowLimit = step.shadowLimit;
    }
    float renderScale = 1.0f;
    int shadowLimit = -1;
    /// `size` pixels at `scale`, at least one.
    static int Scaled(int size, float scale);
    /// One camera into its target texture, else into the default framebuffer.
    void RenderCameraNow(Camera& camera, const std::shared_ptr<RenderDevice>& device);
    /// One camera's draws, culled and sorted.
    void BuildDrawList(const Camera& camera, DrawList& out) const;
    /// Draws that stand still are merged into a few (StaticBatch); false
    /// draws each on its own, for comparison.
    bool staticBatching = true;

    struct Stats {
        double drawListUs = 0.0; ///< CPU time spent building draw lists
        int drawn = 0;
        int culled = 0;
        int shadowCasters = 0; ///< draws into the shadow maps
        int merged = 0;        ///< still draws drawn as parts of merged ones
    };
    /// Since the last ResetStats (each frame starts it again).
    Stats stats;
    void ResetStats() { stats = {}; }

private:
    /// Through the camera's blur when it has one switched on.
    void RenderCamera(const Camera& camera, const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target,
                      int width, int height);
    void DrawCamera(const Camera& camera, const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target,
                    int width, int height);
    std::vector<Camera*> SortedCameras(bool withTexture) const;

    std::vector<Camera*> cameraList;
    std::vector<Renderer*> rendererList;
    std::vector<Light*> lightList;
    std::vector<std::pair<int, Overlay>> overlays;
    int nextOverlay = 0;
    DrawList scratch;
    ShadowPass shadowPass;
    mutable std::vector<DrawItem> many; // reused for renderers of many items
    mutable StaticBatch staticBatch;
};

} // namespace engine
