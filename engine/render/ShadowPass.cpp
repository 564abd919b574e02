/*
 * Draws shadow casters into two depth maps and hands these to the device with the matrices to
 * sample them by. Render bounds the casters in light space, fits a square view round them and
 * draws each map from the same list: items without onTop into the sun map, those with it into a
 * half-size map seen from straight above. The maps are kept from call to call and remade when the
 * device or size changes, with the device held only weakly.
 */
#include "engine/render/ShadowPass.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

constexpr float Margin = 0.25f; // m around the casters, for the filter's reach

struct Box {
    // Starts inside out, so the first Add sets both ends: centre 2 with radius 1 gives 1 to 3.
    // Until then lo exceeds hi, which is what empty() tests.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    void Add(const Vector3& c, float r) {
        lo = Vector3::Min(lo, c - Vector3(r, r, r));
        hi = Vector3::Max(hi, c + Vector3(r, r, r));
    }
    bool empty() const { return lo.x > hi.x; }
};

/// World to light space: +z along the light.
Matrix4x4 LightView(const Vector3& direction) {
    // Up must not run parallel to the light, or the view's roll is undefined; straight down, as
    // for the held map, takes forward instead.
    const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    return Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::LookRotation(direction, up)));
}

bool Casts(const DrawItem& item) { return item.mesh && item.lit && !item.transparent; }

/// A square orthographic view over `xy`, `z` deep, its centre snapped to
/// whole texels so a still shadow does not crawl while the camera moves.
Matrix4x4 Fit(const Matrix4x4& view, const Box& xy, float zNear, float zFar, int size, float& texelWorld) {
    // The longer side sets both, so texels are square. A box 7.5 m wide gives half = 4 and, at
    // 1024 texels, 0.0078 m a texel; a centre at 1.003 then snaps to 1.0.
    const float half = 0.5f * std::fmax(xy.hi.x - xy.lo.x, xy.hi.y - xy.lo.y) + Margin;
    texelWorld = 2.0f * half / static_cast<float>(size);
    const float cx = std::round(0.5f * (xy.lo.x + xy.hi.x) / texelWorld) * texelWorld;
    const float cy = std::round(0.5f * (xy.lo.y + xy.hi.y) / texelWorld) * texelWorld;
    return Matrix4x4::Ortho(cx - half, cx + half, cy - half, cy + half, zNear, zFar) * view;
}

} // namespace

ShadowPass::~ShadowPass() { Release(); }

void ShadowPass::Release() {
    if (auto device = owner.lock()) {
        if (sunMap) device->DestroyRenderTarget(sunMap);
        if (heldMap) device->DestroyRenderTarget(heldMap);
    }
    sunMap = heldMap = {};
    mapSize = 0;
}

bool ShadowPass::EnsureMaps(const std::shared_ptr<RenderDevice>& device, int size) {
    if (owner.lock() == device && mapSize == size && sunMap && heldMap) return true;
    // A failure counts for one device only, so another device gets a fresh try. Release leaves
    // owner as it is, which lets this test recognise the device that failed.
    if (owner.lock() != device) failed = false;
    Release();
    if (failed) return false;
    owner = device;
    std::string error;
    sunMap = device->CreateShadowMap(size, error);
    if (sunMap) heldMap = device->CreateShadowMap(size / 2, error);
    if (!sunMap || !heldMap) {
        Debug::LogWarning("Shadows: no " + std::to_string(size) + " px shadow map: " + error + "; drawn without");
        // Frees the sun map when only the held one could not be made: shadows need both.
        Release();
        failed = true;
        return false;
    }
    mapSize = size;
    return true;
}

int ShadowPass::DrawCasters(RenderDevice& device, RenderTargetHandle map, const Matrix4x4& viewProjection,
                            const DrawList& list, bool held) const {
    const ShaderHandle shader = device.ShaderFor(shaders::ShadowDepth);
    if (!shader) return 0;
    const int size = held ? mapSize / 2 : mapSize;
    device.BeginPass(map, {0, 0, size, size});
    device.Clear(nullptr, true);
    int drawn = 0;
    for (const DrawItem& item : list.items) {
        // Keeps each caster to one map: held picks the onTop items, otherwise the rest.
        if (!Casts(item) || item.onTop != held) continue;
        DrawCall call;
        call.mesh = device.MeshFor(*item.mesh);
        call.shader = shader;
        call.model = item.model;
        call.viewProjection = viewProjection;
        call.state.cull = CullMode::None; // thin props (a plate, a sail) cast from either face
        call.state.depthBias = true;
        call.firstIndex = item.firstIndex;
        call.indexCount = item.indexCount;
        device.Draw(call);
        ++drawn;
    }
    device.EndPass();
    return drawn;
}

int ShadowPass::Render(const std::shared_ptr<RenderDevice>& device, const DrawList& list, int limit) {
    FrameShadows shadows;
    // The cap can only lower the quality setting: with 2048 set, a limit of 1024 gives 1024 and
    // one of 4096 still 2048.
    const int size = limit < 0 ? QualitySettings::shadowResolution() : std::min(limit, QualitySettings::shadowResolution());
    const Color& sun = list.lighting.lightColor;
    const bool lit = sun.r + sun.g + sun.b > 0.0f;
    int drawn = 0;
    if (size > 0 && lit && EnsureMaps(device, size)) {
        const Matrix4x4 sunView = LightView(list.lighting.lightDirection.normalized());
        const Matrix4x4 downView = LightView(Vector3::down());
        // roomDown is the room measured along the downward view, where z grows towards the ground,
        // so its hi.z is the lowest point of the casters.
        Box room, roomDown, held;
        for (const auto& [center, radius] : list.mergedBounds) {
            room.Add(sunView.MultiplyPoint3x4(center), radius);
            roomDown.Add(downView.MultiplyPoint3x4(center), radius);
        }
        for (const DrawItem& item : list.items) {
            if (!Casts(item) || item.merged) continue; // a merged one's parts are in mergedBounds
            if (item.onTop) {
                held.Add(downView.MultiplyPoint3x4(item.worldCenter), item.worldRadius);
            } else {
                room.Add(sunView.MultiplyPoint3x4(item.worldCenter), item.worldRadius);
                roomDown.Add(downView.MultiplyPoint3x4(item.worldCenter), item.worldRadius);
            }
        }
        if (!room.empty()) {
            shadows.sunViewProjection = Fit(sunView, room, room.lo.z - Margin, room.hi.z + Margin, mapSize, shadows.sunTexel);
            drawn += DrawCasters(*device, sunMap, shadows.sunViewProjection, list, false);
            shadows.sunMap = sunMap;
        }
        if (!held.empty()) {
            // From just above what is held down to the lowest thing under it.
            const float zFar = roomDown.empty() ? held.hi.z + 10.0f : std::fmax(roomDown.hi.z, held.hi.z) + Margin;
            // The lit shader treats depth at or past the far plane as unshadowed, so zFar has to
            // reach below the surfaces meant to catch this shadow.
            shadows.heldViewProjection = Fit(downView, held, held.lo.z - Margin, zFar, mapSize / 2, shadows.heldTexel);
            drawn += DrawCasters(*device, heldMap, shadows.heldViewProjection, list, true);
            shadows.heldMap = heldMap;
        }
    }
    // Reached on every path, with empty handles when nothing was drawn, so maps set for an earlier
    // camera are replaced.
    device->SetShadows(shadows);
    mapsSet = static_cast<bool>(shadows.sunMap) || static_cast<bool>(shadows.heldMap);
    return drawn;
}

} // namespace engine
