#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "kit/Singleton.h"

/// Photographs catalogue items for their buttons: the active child of
/// `captureTarget` is framed in front of the capture camera so that its
/// largest side fills the picture, drawn into a 128 × 128 target and read back.
class IconGenerator : public Singleton<IconGenerator> {
public:
    static void Fields(engine::FieldTable<IconGenerator>& t);

    static constexpr int IconSize = 128;
    static constexpr float CaptureFieldOfView = 15.0f; ///< degrees, while framing
    static constexpr float IdleFieldOfView = 60.0f;

    engine::Ref<engine::Camera> camOrtho; ///< the capture camera (perspective)
    engine::Ref<engine::Transform> captureTarget;
    engine::Ref<engine::ui::RawImage> rawImage; ///< not used by code
    engine::Ref<engine::Transform> CurrentChild;
    engine::Ref<engine::Transform> LastChild;
    float CaptureDepth = 0; ///< largest side of the last framed model
    std::string TextureName;
    float CenteringDepthBufferMultiplier = 1.1f;

    void Update() override;

    void CenterObjectInCaptureBounds();
    /// The capture camera's picture; null (logged once) without a device that draws.
    std::unique_ptr<engine::Texture2D> createIcon();
    /// The same on a transparent background.
    std::unique_ptr<engine::Texture2D> getTexture();
    /// Writes the current icon to `<data folder>/icons/<TextureName>.png`.
    bool SaveTexture();
    void SetCamerasFOV(float fov);

    engine::Transform* TryGetActiveCaptureTargetChild();

private:
    std::unique_ptr<engine::Texture2D> Render(bool transparent);
};
