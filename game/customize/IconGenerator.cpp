/*
 * Frames a model in front of a camera, draws it off screen and returns or saves the picture.
 * Framing picks the active child, measures its world bounds and moves the child, not the camera;
 * drawing then takes whatever the camera sees, so framing has to come first. The camera's field of
 * view and the name for the saved file are shared state: framing sets both, and saving uses up the
 * name.
 */
#include "game/customize/IconGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/core/World.h"
#include "game/customize/ClothResources.h"

namespace {

struct Box {
    engine::Vector3 min, max;
    engine::Vector3 center() const { return (min + max) * 0.5f; }
    engine::Vector3 size() const { return max - min; }
};

/// A renderer's mesh bounds in world space, axis-aligned.
Box WorldBounds(const engine::MeshRenderer& r) {
    const engine::Mesh* mesh = r.sharedMesh();
    const engine::Vector3 c = mesh->boundsCenter(), e = mesh->boundsExtents();
    const engine::Matrix4x4 m = r.transform()->localToWorldMatrix();
    Box b{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner's signs: i = 5 is binary 101, so +x, -y, +z. All eight are
        // needed because a rotation can make any of them the outermost.
        const engine::Vector3 corner{c.x + (i & 1 ? e.x : -e.x), c.y + (i & 2 ? e.y : -e.y), c.z + (i & 4 ? e.z : -e.z)};
        const engine::Vector3 w = m.MultiplyPoint3x4(corner);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

void Renderers(engine::Transform* t, std::vector<engine::MeshRenderer*>& out) {
    // An inactive object hides its whole branch, so switched-off models don't count towards the
    // bounds.
    if (!t->gameObject()->activeInHierarchy()) return;
    for (const auto& c : t->gameObject()->components())
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get()); r && r->sharedMesh()) out.push_back(r);
    for (engine::Transform* child : t->children()) Renderers(child, out);
}

} // namespace

void IconGenerator::Fields(engine::FieldTable<IconGenerator>& t) {
    using G = IconGenerator;
    t.Field("camOrtho", &G::camOrtho);
    t.Field("captureTarget", &G::captureTarget);
    t.Field("rawImage", &G::rawImage);
    t.State("CurrentChild", &G::CurrentChild);
    t.State("LastChild", &G::LastChild);
    t.State("CaptureDepth", &G::CaptureDepth);
    t.State("TextureName", &G::TextureName);
    t.Field("CenteringDepthBufferMultiplier", &G::CenteringDepthBufferMultiplier);
}

void IconGenerator::Update() {
    // This wide angle lasts only when there is nothing to frame; otherwise
    // CenterObjectInCaptureBounds narrows it again in the same update.
    SetCamerasFOV(IdleFieldOfView);
    TryGetActiveCaptureTargetChild();
    CenterObjectInCaptureBounds();
}

void IconGenerator::SetCamerasFOV(float fov) {
    if (camOrtho) camOrtho->fieldOfView = fov;
}

// The current child is kept while it is active and still under captureTarget. Otherwise the first
// active child is taken, or the very first child if none is active.
engine::Transform* IconGenerator::TryGetActiveCaptureTargetChild() {
    if (!captureTarget || captureTarget->children().empty()) {
        CurrentChild = nullptr;
        LastChild = nullptr;
        return nullptr;
    }
    if (CurrentChild && CurrentChild->gameObject()->activeSelf() && CurrentChild->parent() == captureTarget.get())
        return CurrentChild.get();
    const auto& children = captureTarget->children();
    CurrentChild = children.front();
    for (engine::Transform* child : children)
        if (child->gameObject()->activeSelf()) {
            CurrentChild = child;
            break;
        }
    // The name is refreshed just on a change of child. SaveTexture empties it, so a second save of
    // the same child finds no name.
    if (CurrentChild.get() != LastChild.get()) {
        TextureName = CurrentChild->gameObject()->name();
        LastChild = CurrentChild;
    }
    return CurrentChild.get();
}

void IconGenerator::CenterObjectInCaptureBounds() {
    if (!captureTarget || captureTarget->children().empty() || !camOrtho) return;
    // Set before the distance is worked out, which depends on it, and left in place for the
    // drawing.
    SetCamerasFOV(CaptureFieldOfView);
    engine::Transform* child = TryGetActiveCaptureTargetChild();
    if (!child) return;
    std::vector<engine::MeshRenderer*> renderers;
    Renderers(child, renderers);
    Box box{child->position(), child->position()};
    bool empty = true;
    for (engine::MeshRenderer* r : renderers) {
        const Box b = WorldBounds(*r);
        if (empty) {
            box = b;
            // A first box with next to no size is replaced by the next one instead of merged, so
            // it can't pull the bounds towards its own position.
            empty = box.size().sqrMagnitude() < 1e-10f;
            continue;
        }
        box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y), std::min(box.min.z, b.min.z)};
        box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y), std::max(box.max.z, b.max.z)};
    }
    const engine::Vector3 size = box.size();
    const float largest = std::max({size.x, size.y, size.z});
    // At this distance the view's height at the box's centre is the multiplier times the largest
    // side. With side 1, 15 degrees and 1.1, that is 1.1 / (2 * tan(7.5 degrees)), about 4.18.
    const float distance =
        CenteringDepthBufferMultiplier * largest / (2.0f * std::tan(camOrtho->fieldOfView * engine::Mathf::Deg2Rad * 0.5f));
    engine::Transform* cam = camOrtho->transform();
    const engine::Vector3 target = cam->position() + cam->forward() * distance;
    // Shifts by the offset from the box's centre, as the child's own origin may lie elsewhere in
    // the model.
    child->SetPosition(child->position() + (target - box.center()));
    CaptureDepth = largest;
}

std::unique_ptr<engine::Texture2D> IconGenerator::Render(bool transparent) {
    if (!camOrtho) return nullptr;
    std::string error;
    std::shared_ptr<engine::RenderDevice> device = engine::Graphics::CaptureDevice(error);
    if (!device) {
        static bool told = false;
        if (!told) engine::Debug::LogWarning("IconGenerator: no icons without a device that draws: " + error);
        told = true;
        return nullptr;
    }
    engine::RenderTexture target(IconSize, IconSize);
    const engine::Color background = camOrtho->backgroundColor;
    if (transparent) camOrtho->backgroundColor = {0, 0, 0, 0};
    // `target` is a local, so the camera must let go of it before this method returns. The
    // background is also put back before the early return below.
    camOrtho->targetTexture = &target;
    engine::World::Current().Service<engine::RenderSystem>().RenderCameraNow(*camOrtho, device);
    camOrtho->targetTexture = nullptr;
    camOrtho->backgroundColor = background;
    engine::Image pixels;
    if (!target.ReadPixels(pixels)) return nullptr;
    return std::make_unique<engine::Texture2D>(std::move(pixels));
}

std::unique_ptr<engine::Texture2D> IconGenerator::createIcon() { return Render(false); }
std::unique_ptr<engine::Texture2D> IconGenerator::getTexture() { return Render(true); }

bool IconGenerator::SaveTexture() {
    // The name is taken and cleared first, so a failed save uses it up as well.
    std::string name = TextureName;
    TextureName.clear();
    if (!ClothResources::IsPlainAssetName(name)) {
        engine::Debug::LogWarning("IconGenerator: no icon file for \"" + name + "\": not a plain name");
        return false;
    }
    std::unique_ptr<engine::Texture2D> icon = createIcon();
    if (!icon) return false;
    const std::filesystem::path folder = std::filesystem::path(engine::Application::persistentDataPath()) / "icons";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    const std::string file = (folder / (name + ".png")).string();
    if (!icon->image().WritePng(file, error)) {
        engine::Debug::LogError("IconGenerator: " + error);
        return false;
    }
    engine::Debug::Log("IconGenerator: wrote " + file);
    return true;
}
