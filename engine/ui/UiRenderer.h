#pragma once
#include "engine/render/Texture2D.h"
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Canvas;
class Graphic;
class RenderTexture;
class Texture2D;
class Transform;
namespace ui {
class Text;
}

/// Draws the screen-space canvases of the current world as the render
/// system's overlay, over the world: canvases by sortingOrder (ties in the
/// order they were enabled), elements in hierarchy order, every colour's
/// alpha multiplied by the canvas groups above it. World-space canvases are
/// not drawn yet.
class UiRenderer {
public:
    static UiRenderer& Current();
    UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

    struct Item {
        enum class Kind { Shape, Texture, Text } kind = Kind::Shape;
        Matrix4x4 model = Matrix4x4::identity(); ///< the unit quad (or the text's quads) onto the screen
        Color color;
        Vector4 params, params2; ///< for the UI shader
        RenderTexture* texture = nullptr;
        Texture2D* picture = nullptr; ///< drawn when there is no render texture
        ui::Text* text = nullptr;
        bool clipped = false; ///< inside a scroll view: drawn only within `clip`
        Rect clip;            ///< screen pixels
    };
    /// What a frame draws, in order.
    void BuildDrawList(std::vector<Item>& out) const;
    /// The list over `screen` (screen units, as the canvases lay out), into
    /// the pass's `pixels` (smaller when the frame is drawn at a lower
    /// resolution and scaled up).
    void Draw(const std::shared_ptr<RenderDevice>& device, const Viewport& screen, const Viewport& pixels);

    /// Neighbours in the list that can share a draw (same clip, and the same
    /// picture or none) are drawn as one, in list order. Off draws each on
    /// its own, as the picture to compare with.
    bool batching = true;

    struct Stats {
        double buildUs = 0; ///< CPU time of the last BuildDrawList
        int drawn = 0;      ///< draws the device was asked for
        int items = 0;      ///< of the draw list
    };
    Stats stats;

private:
    void Collect(Transform* t, float alpha, const Rect* clip, std::vector<Item>& out) const;
    void DrawEach(const std::shared_ptr<RenderDevice>& device, DrawCall& call, float sx, float sy);
    void DrawBatched(const std::shared_ptr<RenderDevice>& device, DrawCall& call, float sx, float sy);
    std::vector<Canvas*> canvases;
    std::vector<Item> items;
    std::vector<QuadVertex> corners;
};

} // namespace engine
