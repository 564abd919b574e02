#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown, AutoRotation };

/// The engine's screen, in pixels: the landscape picture the game draws and
/// every screen point lives in. It fills the display (the window, or the
/// runner's `--set screen=WxH`) edge to edge when the display is landscape;
/// a portrait display shows it letterboxed, centred, 16:9 across its width,
/// as a phone held upright shows a landscape game. Set by the window or by
/// the runner through SetDisplay; everything else only reads it.
class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;
    static constexpr float DefaultDpi = 160; // a phone at its baseline density

    static inline int width = DefaultWidth;
    static inline int height = DefaultHeight;
    static inline int displayWidth = DefaultWidth;   ///< the whole window or device, bars included
    static inline int displayHeight = DefaultHeight;
    static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    static inline float dpi = DefaultDpi; ///< dots per inch
    /// The game fills the display on its own (the window is fullscreen); set by the window.
    static inline bool fullScreen = false;
    /// Goes up by one at every change of the screen's size, so layouts that
    /// depend on it know to redo themselves.
    static inline int sizeVersion = 0;

    struct Size {
        int width, height;
    };
    /// The game's screen inside a display of that size (see above).
    static Size GameAreaFor(int displayW, int displayH) {
        if (displayW <= 0 || displayH <= 0) return {DefaultWidth, DefaultHeight};
        if (displayW >= displayH) return {displayW, displayH};
        const int h = (displayW * 9 + 8) / 16;
        return {displayW, h > 0 ? h : 1};
    }
    /// The display changed size: recompute the screen, and count the change
    /// when the screen's own size moved.
    static void SetDisplay(int displayW, int displayH) {
        const Size area = GameAreaFor(displayW, displayH);
        displayWidth = displayW > 0 ? displayW : area.width;
        displayHeight = displayH > 0 ? displayH : area.height;
        if (area.width != width || area.height != height) ++sizeVersion;
        width = area.width;
        height = area.height;
    }

    /// The display is bigger than the screen it holds (a portrait display):
    /// pictures of the display show black bars around the screen. False when
    /// the screen was set on its own, without a display to match.
    static bool Letterboxed() {
        const Size area = GameAreaFor(displayWidth, displayHeight);
        return area.width == width && area.height == height && (displayWidth != width || displayHeight != height);
    }

    static void Reset() {
        width = DefaultWidth;
        height = DefaultHeight;
        displayWidth = DefaultWidth;
        displayHeight = DefaultHeight;
        orientation = ScreenOrientation::LandscapeLeft;
        dpi = DefaultDpi;
        fullScreen = false;
        ++sizeVersion;
    }
};

} // namespace engine
