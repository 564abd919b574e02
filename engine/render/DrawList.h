#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Mesh;

/// What a renderer hands in for one camera.
struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4x4 model = Matrix4x4::identity();
    Color color = Color::white();
    Vector4 params;
    bool lit = true;
    bool transparent = false;
    CullMode cull = CullMode::Back;
    int sortingOrder = 0;
    // Filled in by the render system:
    Vector3 worldCenter;
    float worldRadius = 0.0f;
    float viewDepth = 0.0f;
    bool onTop = false; ///< layer 31: drawn last, over everything
    /// A range of a merged mesh of still draws (baked in world space with
    /// their colours): only indices from firstIndex, indexCount of them.
    bool merged = false;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

/// What a renderer may need to know of the camera it is drawn for.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
};

/// One camera's draws, in the order they are made: the world (opaque front
/// to back, then transparent by sorting order and back to front), then
/// layer 31 the same way after the depth is cleared.
struct DrawList {
    std::vector<DrawItem> items;
    Matrix4x4 viewProjection = Matrix4x4::identity();
    FrameLighting lighting;
    int culled = 0; ///< outside the view or the culling mask
    /// The bounds (centre, radius) of the draws inside merged items that
    /// the camera sees, as if each were drawn on its own.
    std::vector<std::pair<Vector3, float>> mergedBounds;
};

} // namespace engine
