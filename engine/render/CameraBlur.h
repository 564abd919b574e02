#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

/// Blurs and dims everything its camera draws, while enabled: the camera
/// draws into a target of its own, which is blurred at a lower resolution
/// and laid over the camera's viewport. Switched on and off by whoever puts
/// UI in front of the world (popups); off costs nothing.
class CameraBlur : public Component {
public:
    static void Fields(FieldTable<CameraBlur>& t);
    ~CameraBlur() override;

    float blurSize = 4.0f; ///< blur radius in pixels at 1080 pixels of screen height, per iteration
    int iterations = 2;    ///< blur passes; each widens the blur
    int downsample = 2;    ///< the blur works at 1/downsample of the size
    float dim = 0.25f;     ///< 0 keeps the brightness, 1 turns it black

    /// The enabled blur on the camera's object, or null.
    static CameraBlur* Of(const Camera& camera);

    /// The target the camera draws into instead of `width` × `height`;
    /// none when the device cannot make one (then the camera draws plainly).
    RenderTargetHandle SceneTarget(const std::shared_ptr<RenderDevice>& device, int width, int height);
    /// Blurs what was drawn into the scene target and lays it over
    /// `viewport` of `target`. False when the blur shader is missing.
    bool Compose(RenderDevice& device, RenderTargetHandle target, const Viewport& viewport);

private:
    void Release();

    std::weak_ptr<RenderDevice> owner;
    RenderTargetHandle scene, ping, pong;
    int madeWidth = 0, madeHeight = 0, madeSmallWidth = 0, madeSmallHeight = 0;
    bool reported = false;
};

} // namespace engine
