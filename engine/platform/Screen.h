#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown, AutoRotation };

/// The engine's screen, in pixels. Set by the window or by the runner
/// (`--set screen=WxH`); everything else only reads it.
class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;
    static constexpr float DefaultDpi = 160; // a phone at its baseline density

    static inline int width = DefaultWidth;
    static inline int height = DefaultHeight;
    static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    static inline float dpi = DefaultDpi; ///< dots per inch

    static void Reset() {
        width = DefaultWidth;
        height = DefaultHeight;
        orientation = ScreenOrientation::LandscapeLeft;
        dpi = DefaultDpi;
    }
};

} // namespace engine
