#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
constexpr auto EnumTable(RenderMode) {
    return std::array{std::pair{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                      std::pair{RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                      std::pair{RenderMode::WorldSpace, "WorldSpace"}};
}

/// The root of a UI tree, on an object with a RectTransform.
///
/// A screen-space root canvas is sized to screen / scaleFactor and scaled by
/// scaleFactor around the screen centre, so a UI element's world xy is its
/// screen pixel (origin bottom-left, y up). ScreenSpaceCamera is laid out the
/// same way until there is a camera to put it in front of. A world-space
/// canvas keeps its own transform and size.
///
/// The canvas lays out its whole tree on enable and every LateUpdate: that
/// follows screen changes and also places objects that were added, cloned or
/// had fields written directly since the last frame (transforms get no Awake
/// of their own).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// The screen size the UI was designed for.
    Vector2 referenceResolution{1920.0f, 1080.0f};
    /// 0 scales with the width ratio, 1 with the height ratio, between blends.
    float matchWidthOrHeight = 0.5f;

    static void Fields(FieldTable<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.State("scaleFactor", &Canvas::appliedScale);
    }

    /// Screen pixels per canvas unit, as applied by the last Refresh.
    float scaleFactor() const { return appliedScale; }
    /// No Canvas above it; only a root canvas sizes itself and runs layout.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    /// Blends the width and height ratios in log space, so a screen twice as
    /// wide and half as high scales by 1 at match 0.5. Degenerate sizes give 1.
    static float ScaleFactorFor(const Vector2& screen, const Vector2& reference, float match);

    /// Sizes the canvas to the current screen and lays out its tree.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Refresh(); }


private:
    float appliedScale = 1.0f;
    bool reportedMissingRect = false;
};

} // namespace engine
