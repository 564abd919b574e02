/*
 * Converts points between world, viewport and screen space and builds the matrices for drawing,
 * from the camera's fields and its transform. A world point goes through camera space to viewport
 * coordinates and then to pixels; the way back runs the same steps in reverse, and rays are built
 * on that reverse way. Sizes start from the target texture or the screen and are narrowed by
 * `rect`. Enabling and disabling a camera adds it to and removes it from the RenderSystem's list,
 * which main() searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::Fields(FieldTable<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("depth", &Camera::depth);
    t.Field("targetTexture", &Camera::targetTexture);
    t.Field("rect", &Camera::rect);
    t.Field("isMainCamera", &Camera::isMainCamera);
}

Camera* Camera::main() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    const auto& cameras = world->Service<RenderSystem>().cameras();
    // With a scene's camera over the persistent one, the player sees the one drawn last.
    Camera* best = nullptr;
    for (Camera* c : cameras)
        if (c->isMainCamera && (!best || c->depth > best->depth)) best = c;
    if (best) return best;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { World::Current().Service<RenderSystem>().Add(this); }
void Camera::OnDisable() { World::Current().Service<RenderSystem>().Remove(this); }

int Camera::targetWidth() const { return targetTexture ? targetTexture->width : Screen::width; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height : Screen::height; }

// A `rect` of {0.5, 0, 0.5, 1} on a 1920 × 1080 target gives {960, 0, 960, 1080}, so aspect()
// becomes 960 / 1080, about 0.89, and not the target's own 1.78.
Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }
float Camera::aspect() const {
    const Rect r = pixelRect();
    // A rect without height yields 1 rather than a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// The transform's scale is left out here and in worldToCameraMatrix, so the two stay inverses of
// each other and a scaled object does not stretch the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Quaternion inverse = Quaternion::Inverse(transform()->rotation());
    // Undoes the placement in reverse order: the translation is applied to the point first, then
    // the inverse rotation.
    return Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(-transform()->position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float a = aspect();
    float halfW, halfH; // half the view's size at the point's depth
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // With a 60 degree field of view and a point 10 units ahead, this is 10 * tan(30°), about
        // 5.77; a point 5.77 units above the axis then lands at viewport y = 1.
        halfH = c.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    }
    halfW = halfH * a;
    return {c.x / halfW * 0.5f + 0.5f, c.y / halfH * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float z = viewport.z;
    const float halfH = orthographic ? orthographicSize : z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfW = halfH * aspect();
    // Maps 0–1 to -1–1 before scaling, so viewport 0.5 falls on the camera's axis.
    const Vector3 c{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, z};
    return cameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    // In perspective the same viewport position one unit deeper lies further from the axis, so the
    // difference of the two points is the ray's direction. Orthographic rays all run parallel to
    // forward.
    const Vector3 further = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(origin, further - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    RenderSystem& system = World::Current().Service<RenderSystem>();
    system.RenderCameraNow(*this, Graphics::device());
}

} // namespace engine
