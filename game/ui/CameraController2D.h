#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

/// Sets its camera for the screen's shape: phone-like (wide) or tablet-like
/// (squarer). An orthographic camera gets the size for the shape and, the
/// first one, publishes the screen's edges in world units for LocateInEdge2D;
/// a perspective camera takes the pose the scene gives for the shape.
///
/// A desktop window can be resized, so the edges are computed again (and a
/// perspective camera posed again) when the screen's size changes; a
/// re-pose keeps the camera's x, which the rooms and the menu scroll own.
class CameraController2D : public engine::Component {
public:
    static void Fields(engine::FieldTable<CameraController2D>& t);

    static constexpr float PhoneSize = 6.4f;   ///< orthographic half height on a wide screen
    static constexpr float TabletSize = 7.68f; ///< and on a squarer one

    int PixelsPerUnit = 100;
    bool IsLandscape = true;
    engine::Vector3 CameraPosition_Phone;
    engine::Vector3 CameraRotation_Phone; ///< Euler angles, degrees
    engine::Vector3 CameraPosition_Tablet;
    engine::Vector3 CameraRotation_Tablet;

    // The screen's edges, shared by every instance; 0 until an orthographic camera set them.
    static inline float PixelWidth = 0, PixelHeight = 0; ///< visible size in reference pixels
    static inline engine::Vector2 Left, Right, Top, Bottom;
    static inline engine::Vector2 TopLeft, TopRight, BottomLeft, BottomRight;
    static inline bool IsPhone = false;
    /// The screen size change the edges belong to (Screen::sizeVersion).
    static inline int EdgesVersion = 0;

    /// Tablet-like: height / width above 2/3 in landscape, below 1.5 upright.
    static bool IsTabletLike(float width, float height, bool isLandscape);
    /// Forgets the edges, as at the start of a run.
    static void ResetEdges();

    void Awake() override;
    void Update() override;
    /// Sets the camera for the screen again, keeping its x: for whoever
    /// placed the camera for its own reasons (the introduction does).
    void Repose() { Apply(true); }

private:
    void Apply(bool keepX);
    int appliedVersion = 0;
};
