#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// Where the engine's screen sits in a window: scaled to fit, centred,
/// with bars on the two sides that are left over.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0; ///< in window pixels, from the top-left
    int windowWidth = 0, windowHeight = 0;
    int screenWidth = 0, screenHeight = 0;

    static Letterbox Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
    /// A window point (from the top-left, y down) as an engine screen pixel
    /// (from the bottom-left, y up). Points on the bars fall outside the
    /// screen; they are not clamped.
    Vector2 ToScreen(float windowX, float windowY) const;
    /// The same rectangle for GL, whose rows count from the bottom.
    Viewport viewport() const { return {x, windowHeight - y - height, width, height}; }
};

} // namespace engine
