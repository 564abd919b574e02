/*
 * Draws the registered renderers through each camera once a frame, from the World's Render hook:
 * cameras with a texture first, then the screen's cameras, then the overlays. For one camera,
 * DrawCamera rebakes the static batch, lets BuildDrawList cull and sort into the scratch list,
 * renders shadow maps from that list and issues one draw an item. The scratch list, static batch
 * and stats are shared between cameras, so these are drawn one after another. Cameras, renderers
 * and lights are held as bare pointers and must be removed before they are destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/scene/StateDump.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Items on this layer sort last and are drawn after a depth clear, so the scene cannot cover them.
constexpr int OnTopLayer = 31;

/// The six planes of the view volume, as (normal, offset) with the normal inwards.
struct Frustum {
    Vector4 planes[6];
    // A point is in view when x, y and z lie between -w and w in clip space, so each plane is the
    // fourth row plus or minus another. Dividing by the normal's length makes the plane's value a
    // world distance, comparable with a radius; a zero normal is left alone to avoid dividing by
    // zero.
    explicit Frustum(const Matrix4x4& vp) {
        const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
        const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float length = Vector3(raw[i].x, raw[i].y, raw[i].z).magnitude();
            planes[i] = length > 0.0f ? raw[i] / length : raw[i];
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane, so one near a corner may pass
    // unseen. With radius 2 and a centre 1.5 behind a plane it is kept, as -1.5 is not below -2.
    bool Outside(const Vector3& c, float radius) const {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return true;
        return false;
    }
};

float MaxAxisScale(const Matrix4x4& m) {
    const auto len = [&](int col) { return Vector3(m(0, col), m(1, col), m(2, col)).magnitude(); };
    return std::fmax(len(0), std::fmax(len(1), len(2)));
}

// Of the upper-left 3x3 block; negative when an odd number of axes is mirrored, which turns the
// triangle winding around.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Rounds edges, not sizes, so neighbouring cameras meet without gap or overlap: at width 101 two
// halves cover 0 to 51 and 51 to 101. A rect outside the target shrinks to zero size, which
// DrawCamera skips.
Viewport ViewportOf(const Camera& camera, int width, int height) {
    const Rect r = camera.rect;
    const auto x0 = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * width));
    const auto y0 = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * height));
    const auto x1 = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * width));
    const auto y1 = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

RenderSystem::RenderSystem() {
    World::Current().AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

void RenderSystem::Add(Camera* camera) { AddOnce(cameraList, camera); }
void RenderSystem::Remove(Camera* camera) { std::erase(cameraList, camera); }
void RenderSystem::Add(Renderer* renderer) { AddOnce(rendererList, renderer); }
void RenderSystem::Remove(Renderer* renderer) {
    std::erase(rendererList, renderer);
    // The batch tracks by renderer pointer, so it has to let go of it here too.
    staticBatch.Forget(renderer);
}
void RenderSystem::Add(Light* light) { AddOnce(lightList, light); }
void RenderSystem::Remove(Light* light) { std::erase(lightList, light); }

int RenderSystem::AddOverlay(Overlay overlay) {
    overlays.emplace_back(++nextOverlay, std::move(overlay));
    return nextOverlay;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays, [id](const auto& o) { return o.first == id; });
}

std::vector<Camera*> RenderSystem::SortedCameras(bool withTexture) const {
    std::vector<Camera*> out;
    for (Camera* c : cameraList)
        if (static_cast<bool>(c->targetTexture) == withTexture) out.push_back(c);
    // Stable, so cameras of equal depth keep the order they were added in.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderSystem::RenderFrame() {
    const std::shared_ptr<RenderDevice>& device = Graphics::device();
    // Returns ahead of ResetStats, so without a real device the stats keep their last values.
    if (!device || device->isNull()) return;
    ResetStats();
    // Drawn first, so the screen's cameras can show this frame's textures.
    for (Camera* c : SortedCameras(true)) RenderCameraNow(*c, device);
    RenderScreen(device, {}, Screen::width, Screen::height, Scaled(Screen::width, renderScale),
                 Scaled(Screen::height, renderScale));
}

int RenderSystem::Scaled(int size, float scale) {
    // A size of 1366 at 0.75 is 1024.5 and rounds to 1025; the floor of 1 keeps a tiny size from
    // vanishing.
    if (scale >= 1.0f) return size;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

void RenderSystem::RenderScreen(const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target, int width,
                                int height) {
    RenderScreen(device, target, width, height, width, height);
}

void RenderSystem::RenderScreen(const std::shared_ptr<RenderDevice>& device, RenderTargetHandle target, int width,
                                int height, int pixelWidth, int pixelHeight) {
    for (Camera* c : SortedCameras(false)) RenderCamera(*c, device, target, pixelWidth, pixelHeight);
    if (overlays.empty()) return;
    // Overlays get both the nominal size and the pixels really drawn, which differ when
    // renderScale is below 1. Their pass is not cleared here, so they land on top of the cameras'
    // picture.
    const Viewport screen{0, 0, width, height}, pixels{0, 0, pixelWidth, pixelHeight};
    device->BeginPass(target, pixels);
    for (auto& [id, overlay] : overlays) overlay(device, screen, pixels);
    device->EndPass();
}

// Adds to the stats without resetting them. A camera with no texture is drawn at the full Screen
// size, without renderScale.
void RenderSystem::RenderCameraNow(Camera& camera, const std::shared_ptr<RenderDevice>& device) {
    if (!device) return;
    if (RenderTexture* texture = camera.targetTexture.get()) {
        std::string error;
        const RenderTargetHandle target = texture->TargetOn(device, error);
        if (!target) {
            Debug::LogError("Camera " + camera.gameObject()->name() + ": no render target: " + error);
            return;
        }
        RenderCamera(camera, device, target, texture->width, texture->height);
    } else {
        RenderCamera(camera, device, {}, Screen::width, Screen::height);
    }
}

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out) const {
    out.items.clear();
    out.mergedBounds.clear();
    out.culled = 0;
    if (!staticBatching) staticBatch.Clear();
    const int frame = Time::frameCount();
    const Matrix4x4 view = camera.worldToCameraMatrix();
    out.viewProjection = camera.projectionMatrix() * view;
    const Frustum frustum(out.viewProjection);
    const CameraView cameraView{camera.transform()->position(), camera.transform()->rotation()};

    for (const Renderer* r : rendererList) {
        const int layer = r->gameObject()->layer();
        if (!camera.SeesLayer(layer)) {
            ++out.culled;
            continue;
        }
        const bool mergeable = staticBatching && r->SameForEveryCamera();
        const auto add = [&](DrawItem& item) {
            item.worldCenter = item.model.MultiplyPoint3x4(item.mesh->boundsCenter());
            item.worldRadius = item.mesh->boundsRadius() * MaxAxisScale(item.model);
            // Tracked ahead of the frustum test, so what the batch knows of a renderer does not
            // depend on where this camera looks.
            if (mergeable && staticBatch.Track(r, item, layer, frame)) return; // drawn in its merged range
            if (frustum.Outside(item.worldCenter, item.worldRadius)) {
                ++out.culled;
                return;
            }
            item.viewDepth = view.MultiplyPoint3x4(item.worldCenter).z;
            item.onTop = layer == OnTopLayer;
            out.items.push_back(item);
        };
        many.clear();
        // True means the renderer has answered for itself, even with an empty list, so Collect is
        // not asked.
        if (r->CollectMany(cameraView, many)) {
            for (DrawItem& item : many) add(item);
            continue;
        }
        DrawItem item;
        if (r->Collect(cameraView, item)) add(item);
        else if (mergeable) staticBatch.Forget(r);
    }
    if (staticBatching) {
        // Merged items are appended from here on and get their viewDepth below, before the sort
        // reads it.
        const std::size_t first = out.items.size();
        staticBatch.Append([&](int layer) { return camera.SeesLayer(layer); },
                           [&](const Vector3& c, float radius) { return frustum.Outside(c, radius); }, out);
        for (std::size_t i = first; i < out.items.size(); ++i)
            out.items[i].viewDepth = view.MultiplyPoint3x4(out.items[i].worldCenter).z;
    }
    // Ordinary items precede on-top ones, and opaque precede transparent. Transparent items go by
    // sortingOrder, then far first so nearer ones blend over: depths 2 and 5 in the same order
    // draw as 5, 2.
    std::stable_sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.onTop != b.onTop) return b.onTop;
        if (a.transparent != b.transparent) return b.transparent;
        if (!a.transparent) return a.viewDepth < b.viewDepth; // near first: less overdraw
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });

    // Only the light that was added first counts.
    const Light* sun = lightList.empty() ? nullptr : lightList.front();
    const Color ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    out.lighting.ambient = {ambient.r, ambient.g, ambient.b, 1.0f};
    if (sun) {
        out.lighting.lightDirection = sun->transform()->forward();
        const Color c = sun->color * sun->intensity;
        out.lighting.lightColor = {c.r, c.g, c.b, 1.0f};
    } else {
        // The list is reused between cameras, so an earlier sun's colour has to be wiped.
        out.lighting.lightColor = Color::black();
    }
}

void RenderSystem::RenderCamera(const Camera& camera, const std::shared_ptr<RenderDevice>& device,
                                RenderTargetHandle target, int width, int height) {
    // With no scene target, or when Compose returns false, the camera is drawn straight to its own
    // target, in the latter case for a second time.
    if (CameraBlur* blur = CameraBlur::Of(camera)) {
        if (const RenderTargetHandle scene = blur->SceneTarget(device, width, height)) {
            DrawCamera(camera, device, scene, width, height);
            if (blur->Compose(*device, target, ViewportOf(camera, width, height))) return;
        }
    }
    DrawCamera(camera, device, target, width, height);
}

void RenderSystem::DrawCamera(const Camera& camera, const std::shared_ptr<RenderDevice>& devicePtr,
                              RenderTargetHandle target, int width, int height) {
    RenderDevice& device = *devicePtr;
    const Viewport viewport = ViewportOf(camera, width, height);
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const auto start = std::chrono::steady_clock::now();
    // Runs before the list is built, so that Append works with ranges already baked from what
    // earlier lists tracked.
    if (staticBatching) staticBatch.Rebake(devicePtr);
    BuildDrawList(camera, scratch);
    stats.drawListUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    stats.culled += scratch.culled;
    // Assigned rather than added, as all cameras share one batch.
    stats.merged = staticBatch.mergedCount();
    // Has to come before BeginPass, since shadow maps are render targets of their own, and before
    // hasMaps() is asked below.
    stats.shadowCasters += shadowPass.Render(devicePtr, scratch, shadowLimit);

    device.BeginPass(target, viewport);
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: device.Clear(&camera.backgroundColor, true); break;
    case CameraClearFlags::Depth: device.Clear(nullptr, true); break;
    case CameraClearFlags::Nothing: break;
    }
    device.SetLighting(scratch.lighting);
    const ShaderHandle lit = device.ShaderFor(shadowPass.hasMaps() ? shaders::Lit : shaders::LitUnshadowed);
    const ShaderHandle sprite = device.ShaderFor(shaders::Sprite);
    bool depthClearedForTop = false;
    for (const DrawItem& item : scratch.items) {
        // One clear is enough because the sort put the on-top items last; colour is kept.
        if (item.onTop && !depthClearedForTop) {
            device.Clear(nullptr, true);
            depthClearedForTop = true;
        }
        DrawCall call;
        call.mesh = device.MeshFor(*item.mesh);
        call.shader = item.lit ? lit : sprite;
        // A shader that failed to compile drops only the items that need it.
        if (!call.shader) continue;
        call.model = item.model;
        call.viewProjection = scratch.viewProjection;
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns the normal (1, 1, 0) into (0.5, 1, 0). Unlit items skip the inversion.
        call.normalMatrix = item.lit ? item.model.inverse().transpose() : Matrix4x4::identity();
        call.color = item.color;
        call.params = item.params;
        call.state.blend = item.transparent ? BlendMode::Alpha : BlendMode::Opaque;
        // Transparent items are still tested against depth but leave none, so they do not block
        // one another.
        call.state.depthWrite = !item.transparent;
        call.state.cull = item.cull;
        call.state.mirrored = Determinant3(item.model) < 0.0f;
        call.heldShadow = !item.onTop;
        call.firstIndex = item.firstIndex;
        call.indexCount = item.indexCount;
        device.Draw(call);
        ++stats.drawn;
    }
    device.EndPass();
}

} // namespace engine
