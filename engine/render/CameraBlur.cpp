/*
 * Keeps one full-size target and two reduced ones, and uses them to blur what a camera draws.
 * SceneTarget makes or reuses them and returns the full-size one to draw into; Compose then blurs
 * to and fro between the small ones and draws the result into the final target. Compose works with
 * the sizes SceneTarget stored, so SceneTarget has to come first.
 */
#include "engine/render/CameraBlur.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shaders.h"

namespace engine {

void CameraBlur::Fields(FieldTable<CameraBlur>& t) {
    t.Field("blurSize", &CameraBlur::blurSize);
    t.Field("iterations", &CameraBlur::iterations);
    t.Field("downsample", &CameraBlur::downsample);
    t.Field("dim", &CameraBlur::dim);
}

CameraBlur::~CameraBlur() { Release(); }

CameraBlur* CameraBlur::Of(const Camera& camera) {
    CameraBlur* blur = camera.GetComponent<CameraBlur>();
    return blur && blur->isActiveAndEnabled() ? blur : nullptr;
}

void CameraBlur::Release() {
    // The targets can only be destroyed through the device that made them. When that device is
    // already gone, the handles are merely forgotten.
    if (auto device = owner.lock())
        for (RenderTargetHandle t : {scene, ping, pong})
            if (t) device->DestroyRenderTarget(t);
    owner.reset();
    scene = ping = pong = {};
    madeWidth = madeHeight = madeSmallWidth = madeSmallHeight = 0;
}

RenderTargetHandle CameraBlur::SceneTarget(const std::shared_ptr<RenderDevice>& device, int width, int height) {
    if (!device || width <= 0 || height <= 0) return {};
    const int step = std::max(1, downsample);
    const int smallWidth = std::max(1, width / step), smallHeight = std::max(1, height / step);
    // Targets are reused only while the device and both sizes match. Changing `downsample` at run
    // time therefore remakes them on the next call, unless the small size comes out the same.
    if (scene && owner.lock() == device && madeWidth == width && madeHeight == height &&
        madeSmallWidth == smallWidth && madeSmallHeight == smallHeight)
        return scene;
    Release();
    std::string error;
    scene = device->CreateRenderTarget(width, height, 1, error);
    // Each target is tried only if the one before it was made, so testing `pong` alone covers all
    // three, and Release frees whatever was made.
    if (scene) ping = device->CreateRenderTarget(smallWidth, smallHeight, 1, error);
    if (ping) pong = device->CreateRenderTarget(smallWidth, smallHeight, 1, error);
    owner = device;
    if (!pong) {
        // The error is logged once per component, since the failure may repeat on later calls.
        if (!reported) Debug::LogError("[CameraBlur] " + gameObject()->name() + ": no blur targets: " + error);
        reported = true;
        Release();
        return {};
    }
    madeWidth = width;
    madeHeight = height;
    madeSmallWidth = smallWidth;
    madeSmallHeight = smallHeight;
    return scene;
}

bool CameraBlur::Compose(RenderDevice& device, RenderTargetHandle target, const Viewport& viewport) {
    const ShaderHandle shader = device.ShaderFor(shaders::Blur);
    if (!shader || !scene || viewport.width <= 0 || viewport.height <= 0) return false;
    DrawCall call;
    call.mesh = device.MeshFor(*Mesh::Builtin(PrimitiveMesh::Quad));
    call.shader = shader;
    call.model = Matrix4x4::Scale({2.0f, 2.0f, 1.0f}); // the unit quad over the whole pass
    call.state.depthTest = false;
    call.state.depthWrite = false;
    call.state.cull = CullMode::None;
    const Viewport small{0, 0, madeSmallWidth, madeSmallHeight};
    const auto pass = [&](RenderTargetHandle from, RenderTargetHandle into, const Viewport& area, Vector4 step,
                          Vector4 part, Color color) {
        device.BeginPass(into, area);
        call.texture = RenderDevice::TextureOf(from);
        call.params = step;
        call.params2 = part;
        call.color = color;
        device.Draw(call);
        device.EndPass();
    };
    // The radius is in screen pixels, the steps in texture units of the viewport.
    const float radius = std::max(0.0f, blurSize) * static_cast<float>(madeHeight) / 1080.0f;
    // For a blurSize of 4 and a target 540 pixels high the radius is 4 * 540 / 1080 = 2 pixels; on
    // a viewport 960 wide, dx is 2 / 960.
    const float dx = radius / static_cast<float>(viewport.width), dy = radius / static_cast<float>(viewport.height);
    const Vector4 whole{0.0f, 0.0f, 1.0f, 1.0f};
    const Vector4 seen{static_cast<float>(viewport.x) / madeWidth, static_cast<float>(viewport.y) / madeHeight,
                       static_cast<float>(viewport.width) / madeWidth, static_cast<float>(viewport.height) / madeHeight};
    const int passes = std::max(1, iterations);
    for (int i = 0; i < passes; ++i) {
        const float widen = static_cast<float>(i + 1);
        // The first pass reads the camera's part of the full-size picture.
        const Vector4 from = i == 0 ? Vector4{dx * widen * seen.z, 0, 0, 0} : Vector4{dx * widen, 0, 0, 0};
        // Horizontal into `ping`, then vertical into `pong`, which the next round reads. The first
        // step is scaled by `seen` because it moves across the full target: for a viewport half as
        // wide as the target, the same pixel distance is half as much in texture units.
        pass(i == 0 ? scene : pong, ping, small, from, i == 0 ? seen : whole, Color::white());
        pass(ping, pong, small, {0, dy * widen, 0, 0}, whole, Color::white());
    }
    // A dim of 0.25 multiplies the colours by 0.75.
    const float keep = 1.0f - std::clamp(dim, 0.0f, 1.0f);
    pass(pong, target, viewport, {}, whole, Color(keep, keep, keep, 1.0f));
    return true;
}

} // namespace engine
