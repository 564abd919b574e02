#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Image.h"
#include "engine/window/Letterbox.h"

namespace engine {

class GLRenderDevice;

struct WindowOptions {
    int width = 0, height = 0; ///< 0: 16:9, most of the display
    bool fullscreen = false;
    const char* title = "Playhouse";
};

/// The desktop window (SDL2): the engine's screen follows the window's size
/// (Screen::SetDisplay: edge to edge in a landscape window, letterboxed in a
/// portrait one, and again at every resize); the frame device draws it into
/// an offscreen picture that every frame is shown in the window. The mouse is finger 0 and each
/// touch finger its own pointer from 1; Escape and the Android back key are
/// the back key; F11 or Alt+Enter switch fullscreen. Fullscreen, it grabs
/// the keyboard when the game wants it (Application::keyboardGrabInFullscreen),
/// and F11 and Alt+Enter then leave it on; a close asks
/// Application::RequestQuit, which the game may hold. Opening it opens the
/// sound device (or the null output when none opens).
///
/// While it is open every frame of the world ends by showing the picture,
/// waiting for the frame's time (Application::targetFrameRate, 60 when
/// unset) and reading the window's events, so scripted runs show too; and
/// screenshots read the window itself, at its size.
class Window {
public:
    /// DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a driver
    /// that needs none (offscreen).
    static bool DisplayAvailable();
    /// Null with `error` set when SDL has no window or no GL 3.3 / ES 3 context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The user closed it (or the process was interrupted).
    bool closed() const { return isClosed; }
    bool fullscreen() const;
    void SetFullscreen(bool on);
    /// The game asked SDL for the keyboard, and whether SDL has it now (it
    /// needs the input focus too).
    bool keyboardGrabRequested() const;
    bool keyboardGrabbed() const;
    /// Queues a close of the open window as its close button does; false when none is open.
    static bool PushCloseEvent();
    /// The back buffer's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    std::string description() const;

    /// Frames with the real clock (each frame's time clamped to 0.1 s) until
    /// the window closes.
    void RunUntilClosed();
    /// Reads the pending events into Input.
    void PumpEvents();
    /// Shows the last drawn frame and swaps.
    void Present();
    bool CaptureImage(Image& out, std::string& error);
    /// What the picture gives up now (QualitySettings::frameSteps; the
    /// "renderQuality" setting, else picked from the device and frame times).
    const QualitySettings::FrameStep& qualityStep() const;

    struct Impl;

private:
    Window();
    void EndOfFrame();
    void Pace();
    void PrepareScreenTarget();
    void ApplyQuality();
    void FollowDisplay();
    void FollowKeyboardGrab();

    std::unique_ptr<Impl> impl;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool isClosed = false;
    std::chrono::steady_clock::time_point nextFrame;
};

} // namespace engine
