#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

constexpr auto EnumTable(CameraClearFlags) {
    return std::array{std::pair{CameraClearFlags::SolidColor, "SolidColor"}, std::pair{CameraClearFlags::Depth, "Depth"},
                      std::pair{CameraClearFlags::Nothing, "Nothing"}};
}

/// Looks along its transform's +z (left-handed, y up). Screen points are
/// pixels of the screen (or of the target texture) from the bottom-left,
/// y up; viewport points are 0–1 across the camera's own rect.
class Camera : public Component {
public:
    static void Fields(FieldTable<Camera>& t);

    float fieldOfView = 60.0f; ///< vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.66f, 0.84f, 0.96f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1; ///< bit per layer
    float depth = 0.0f;   ///< cameras draw from low to high depth
    Ref<RenderTexture> targetTexture;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; ///< normalised viewport
    bool isMainCamera = false;

    /// The enabled camera marked isMainCamera with the highest depth (the
    /// first of equals), else the first enabled camera; null when none is enabled.
    static Camera* main();

    /// Width and height of what the camera draws into.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    /// x, y in screen pixels; z the distance in front of the camera along
    /// its view direction (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    bool SeesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer) & 1u; }

    /// Draws now with the frame device, into the target texture or the screen.
    void Render();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
