/*
 * Finds the screen pixel at which an object can be touched, choosing between its touch area, UI
 * rectangle and position. The kind of transform decides whether coordinates are used as pixels
 * directly or projected through the main camera.
 */
#include "engine/input/ScreenPoint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::optional<Vector2> Project(const Vector3& world) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vector3 s = cam->WorldToScreenPoint(world);
    // The negated comparison also rejects a NaN depth, which a plain s.z <= 0 test would let
    // through.
    if (!(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
    return Vector2(s.x, s.y);
}
} // namespace

std::optional<Vector2> ScreenPointOf(const GameObject* object) {
    if (!object) return std::nullopt;
    if (auto* area = object->GetComponent<Collider2D>()) {
        // Touch areas on a screen-space canvas are already in screen pixels.
        if (dynamic_cast<const RectTransform*>(object->transform())) {
            Vector3 c = area->worldCenter();
            return Vector2(c.x, c.y);
        }
        return Project(area->worldCenter());
    }
    if (auto* rt = dynamic_cast<const RectTransform*>(object->transform())) return RectTransform::ScreenCenter(*rt);
    return Project(object->transform()->position());
}

} // namespace engine
